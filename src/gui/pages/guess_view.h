// "Угадай по шагам" on the demonstration tab: the toggle, an entry over the cell about to be written, the verdicts.
#pragma once

#include "demo_form.h"
#include "guess_mode.h"
#include "mistake.h"

#include <QObject>
#include <QPointer>
#include <memory>

class ListingClicks;
class NumberEntry;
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
    // "и строки", shown while guessing is on: before each step the line that runs next is asked too (a click on
    // the listing); remembered.
    QCheckBox& LinesToggle() const { return *lines_; }
    // While another exercise moves the run, guessing is off and cannot be turned on; afterwards it is as it was.
    void SetHeld(bool held);
    // A click on a line of the listing while the next line is asked.
    void AnswerLine(int line);
    // The entry; it lives on the memory panel, over the cell asked about, and goes with the program's views.
    NumberEntry& Entry();
    QLabel& Status() const { return *status_; }

private:
    void ProgramChanged(DemonstrationForm& form) override;
    void Show();
    void PlaceOver(QWidget& cell, const TControl& control);
    void Enter();
    void SetStatus(const QString& text);
    const MistakeClassifier& Classifier();

    DemonstrationForm& form_;
    GuessMode mode_;
    QCheckBox* toggle_;
    QCheckBox* lines_;
    ListingClicks* clicks_;
    std::unique_ptr<MistakeClassifier> classifier_;  // built for the run at the first wrong line
    bool held_ = false;
    bool onBeforeHold_ = false;
    QPointer<NumberEntry> entry_;
    QLabel* status_;
};

// Adds the mode to the form's window; the demonstration tab's views must exist.
GuessView* InstallGuessMode(DemonstrationForm& form);
// The mode installed on the form's window, if any.
GuessView* GuessViewOf(DemonstrationForm& form);
