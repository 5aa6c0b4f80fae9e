// "Угадай по шагам" on the demonstration tab: the toggle, an entry over the cell about to be written, the verdicts.
#pragma once

#include "guess_mode.h"

#include <QObject>

class NumberEntry;
class QCheckBox;
class QLabel;
class TForm1;

class GuessView : public QObject {
    Q_OBJECT

public:
    explicit GuessView(TForm1& form);
    GuessMode& Mode() { return mode_; }
    QCheckBox& Toggle() const { return *toggle_; }
    NumberEntry& Entry() const { return *entry_; }
    QLabel& Status() const { return *status_; }

private:
    void Show();
    void Enter();
    void SetStatus(const QString& text);

    TForm1& form_;
    GuessMode mode_;
    QCheckBox* toggle_;
    NumberEntry* entry_;
    QLabel* status_;
};

// Adds the mode to the form's window; the demonstration tab's views must exist.
GuessView* InstallGuessMode(TForm1& form);
