// The tab "Запуски": the program run over many inputs, one row each (output, steps, how it ended); a row opens that
// run on the demonstration; a question over the runs answered in one field (or by ticking rows), checked, and
// explained by the runs that decide it. Searches run in slices with progress and "Отмена".
#pragma once

#include "demo_form.h"
#include "runs_question.h"

#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;
class QTextBrowser;
class RunsTableModel;
class SliceRunner;

class RunsPage : public QWidget, private ProgramListener {
    Q_OBJECT

public:
    RunsPage(DemonstrationForm& form, QWidget* parent);
    ~RunsPage() override;

    // The parts, for keyboard users and tests (built on first show).
    QLabel& Question() const { return *question_; }
    QLineEdit& List() const { return *list_; }
    QLabel& ListError() const { return *listError_; }
    QSpinBox& Parameter() const { return *parameter_; }
    QTableView& Table() const { return *table_; }
    RunsTableModel& Model() const { return *model_; }
    QLineEdit& Answer() const { return *answer_; }
    QPushButton& CheckButton() const { return *check_; }
    QPushButton& WhyButton() const { return *why_; }
    QLabel& Verdict() const { return *verdict_; }
    QProgressBar& Progress() const { return *progress_; }
    QPushButton& CancelButton() const { return *cancel_; }
    QTextBrowser& Explanation() const { return *explanation_; }
    const SliceRunner& Runner() const { return *runner_; }
    bool Built() const { return question_ != nullptr; }

    // Runs the list in the field (the task's list when it gives one).
    void RunList();
    // Opens a row's run on the demonstration tab.
    void OpenRow(int row);
    // Checks the answer; a searched value is searched first (in slices), then checked.
    void Check();
    // Shows the deciding runs (after a search, when the answer is a searched value).
    void Explain();
    // Stops a search or a long table.
    void Cancel();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ProgramChanged(DemonstrationForm& form) override;
    void Build();
    void SizeTable();
    void Reset();
    void ShowQuestion();
    void RunInputs(std::vector<RunInput> inputs);
    void RunTable(std::vector<RunInput> inputs, std::optional<std::int64_t> parameter);
    void Search(std::function<void()> then);
    void ShowProgress(const QString& text, std::int64_t done, std::int64_t total);
    void HideProgress();
    void ShowVerdict(const RunsCheck& check);
    void ShowSearchedWhy(const Deciding& why);
    void ShowCountedWhy(const Deciding& why);
    void FollowLink(const QString& link);
    void OpenRun(const RunRow& row, int tableRow, int step);
    std::optional<RunsAnswer> KnownAnswer() const;

    DemonstrationForm& form_;
    ProgramDescription base_;                // the program the runs are of
    std::optional<ProgramDescription> opened_;  // a run of it opened on the demonstration
    int openedRow_ = -1;
    std::unique_ptr<RunsProgram> program_;
    std::optional<Asked> asked_;
    std::vector<RunInput> taskRuns_;          // the list the question is about; empty when the pupil gives inputs
    std::optional<std::string> parameterError_;
    std::unique_ptr<ParameterSearch> search_;
    std::optional<RunsAnswer> searched_;
    std::vector<RunPair> pairs_;              // the side-by-side runs "Почему?" shows, for its links

    QLabel* question_ = nullptr;
    QLineEdit* list_ = nullptr;
    QPushButton* run_ = nullptr;
    QLabel* listError_ = nullptr;
    QLabel* parameterLabel_ = nullptr;
    QSpinBox* parameter_ = nullptr;
    QTableView* table_ = nullptr;
    RunsTableModel* model_ = nullptr;
    QPushButton* open_ = nullptr;
    QWidget* answerRow_ = nullptr;
    QLineEdit* answer_ = nullptr;
    QPushButton* check_ = nullptr;
    QPushButton* why_ = nullptr;
    QLabel* verdict_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* progressText_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QTextBrowser* explanation_ = nullptr;
    SliceRunner* runner_ = nullptr;
};

// Puts the page on the "Запуски" tab of the form's window and shows that tab for programs it is for.
RunsPage* InstallRunsPage(DemonstrationForm& form);
