// "Угадай по шагам" on the demonstration tab: the toggle, an entry over the cell about to be written, the verdicts.
#pragma once

#include "demo_form.h"
#include "eliding_label.h"
#include "guess_mode.h"

#include <QObject>
#include <QPointer>

class NumberEntry;
class TControl;
class QCheckBox;
class QLabel;
class QWidget;

class GuessView : public QObject, private ProgramListener {
    Q_OBJECT

public:
    explicit GuessView(DemonstrationForm& form);
    ~GuessView() override;
    GuessMode& Mode() { return mode_; }
    QCheckBox& Toggle() const { return *toggle_; }
    // The entry; it lives on the memory panel, over the cell asked about, and goes with the program's views.
    NumberEntry& Entry();
    ElidingLabel& Status() const { return *status_; }
    // The tick or cross at the corner of the cell the shown step wrote after a guess; null until the first one.
    QWidget* Mark() const;

private:
    void ProgramChanged(DemonstrationForm& form) override;
    void Show();
    void PlaceOver(const TControl& control, QWidget& cell);
    void ShowMark();
    void Enter();
    void SetStatus(const QString& text);

    DemonstrationForm& form_;
    GuessMode mode_;
    QCheckBox* toggle_;
    QPointer<NumberEntry> entry_;
    QPointer<QWidget> mark_;
    ElidingLabel* status_;
};

// Adds the mode to the form's window; the demonstration tab's views must exist.
GuessView* InstallGuessMode(DemonstrationForm& form);
