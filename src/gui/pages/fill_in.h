// "Заполни сам" on the trace tab: its command on the tab's bar (start, with the remembered form, the pupil's name and
// "Результаты…" in its menu), the filling view in place of the table while an attempt runs and after it, the run control held
// meanwhile, and each attempt saved for the pupil's teacher.
#pragma once

#include "attempt.h"
#include "demo_form.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FillView;
class QAction;
class QBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;
class ResultsDialog;

class FillIn : public QObject, private AttemptObserver, private ProgramListener {
    Q_OBJECT

public:
    // The commands go on bar at index at; the view goes below the table in column and takes the place of the
    // table's parts while shown.
    FillIn(DemonstrationForm& form, QBoxLayout& bar, int at, QBoxLayout& column, std::vector<QWidget*> tableParts);
    ~FillIn() override;

    // Starts filling the shown program in; the pupil's name is asked first when none is remembered. False when the
    // pupil gave no name.
    bool Start();
    // "Закончить": the attempt ends where it stands, with its summary, and is saved.
    void Stop();
    // "К таблице": the trace table again.
    void BackToTable();
    // Asks the pupil's name again; false when cancelled.
    bool ChangePupil();
    // Opens the list of saved attempts (not modal to the code: the dialog stays until closed).
    ResultsDialog& ShowResults();

    // The attempt shown, null before the first one.
    Attempt* Current() const { return attempt_.get(); }
    bool Showing() const { return showing_; }
    FillView& View() const { return *view_; }
    QString Pupil() const { return pupil_; }
    // Where the last attempt was saved; empty when it was not.
    QString SavedFile() const { return savedFile_; }

    QToolButton& StartButton() const { return *start_; }
    // "Результаты…" in the start button's menu.
    QAction& ResultsAction() const { return *results_; }
    QPushButton& StopButton() const { return *stop_; }
    QPushButton& BackButton() const { return *back_; }
    QLabel& PupilLabel() const { return *pupilLabel_; }
    QAction& AskUnchanged() const { return *askUnchanged_; }
    QAction& AskNextLine() const { return *askNextLine_; }
    QAction& RevealOnRequest() const { return *onRequest_; }
    QAction& RevealAfterSecondTry() const { return *afterSecond_; }
    // The dialog ShowResults opened last, if any.
    ResultsDialog* OpenResults() const;

    // How the pupil's name is asked (the current one offered); an empty answer cancels. Tests answer here.
    std::function<QString(const QString& current)> AskPupilName;

private:
    void AttemptChanged(const Attempt& attempt, AttemptChange change) override;
    void ProgramChanged(DemonstrationForm& form) override;
    void BuildMenu();
    AttemptSettings ChosenSettings() const;
    void Save();
    void Hold(bool held);
    void ShowState();
    QString AskedName(const QString& current);

    DemonstrationForm& form_;
    std::vector<QWidget*> tableParts_;
    FillView* view_;
    QToolButton* start_;
    QAction* results_ = nullptr;
    QPushButton* stop_;
    QPushButton* back_;
    QLabel* pupilLabel_;  // whose attempt is on the tab
    QAction* askUnchanged_ = nullptr;
    QAction* askNextLine_ = nullptr;
    QAction* onRequest_ = nullptr;
    QAction* afterSecond_ = nullptr;
    std::unique_ptr<Attempt> attempt_;
    QString pupil_;
    std::string task_;  // the title of the program the attempt fills in
    QString savedFile_;
    bool showing_ = false;
    QPointer<ResultsDialog> dialog_;
};
