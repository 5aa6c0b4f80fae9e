// "Угадай по шагам" on the demonstration tab: the toggle, an entry over the cell about to be written, the verdicts.
#pragma once

#include "demo_form.h"
#include "eliding_label.h"
#include "guess_mode.h"
#include "mistake.h"

#include <QObject>
#include <QPointer>
#include <memory>

class ListingClicks;
class NumberEntry;
class TControl;
class QAction;
class QCheckBox;
class QLabel;
class QToolButton;
class QWidget;

class GuessView : public QObject, private ProgramListener {
    Q_OBJECT

public:
    explicit GuessView(DemonstrationForm& form);
    ~GuessView() override;
    GuessMode& Mode() { return mode_; }
    QCheckBox& Toggle() const { return *toggle_; }
    // In the menu of the arrow after the toggle, shown while guessing is on: before each step the line that runs
    // next is asked too (a click on the listing); remembered.
    QAction& LinesAction() const { return *linesAction_; }
    QToolButton& HowButton() const { return *lines_; }
    // While another exercise moves the run, guessing is off and cannot be turned on; afterwards it is as it was.
    void SetHeld(bool held);
    // A click on a line of the listing while the next line is asked.
    void AnswerLine(int line);
    // The entry; it lives on the memory panel, over the cell asked about, and goes with the program's views.
    NumberEntry& Entry();
    ElidingLabel& Status() const { return *status_; }
    // The tick or cross at the corner of the cell the shown step wrote after a guess; null until the first one.
    QWidget* Mark() const;

private:
    void ProgramChanged(DemonstrationForm& form) override;
    void PlaceStatus();
    void Show();
    void PlaceOver(const TControl& control, QWidget& cell);
    void ShowMark();
    void Enter();
    void SetStatus(const QString& text);
    const MistakeClassifier& Classifier();

    DemonstrationForm& form_;
    GuessMode mode_;
    QCheckBox* toggle_;
    QToolButton* lines_;
    QAction* linesAction_;
    ListingClicks* clicks_;
    std::unique_ptr<MistakeClassifier> classifier_;  // built for the run at the first wrong line
    bool held_ = false;
    bool onBeforeHold_ = false;
    QPointer<NumberEntry> entry_;
    QPointer<QWidget> mark_;
    ElidingLabel* status_;
};

// Adds the mode to the form's window; the demonstration tab's views must exist.
GuessView* InstallGuessMode(DemonstrationForm& form);
// The mode installed on the form's window, if any.
GuessView* GuessViewOf(DemonstrationForm& form);
