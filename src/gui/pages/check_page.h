// The tab "Проверь себя": the pupil answers what the program's question asks, checks the answer, and asks why.
#pragma once

#include "check_answer.h"
#include "demo_form.h"
#include "program_languages.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class NumberEntry;
class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;
class QVBoxLayout;

class CheckPage : public QWidget, private ProgramListener, private LanguageListener {
    Q_OBJECT

public:
    CheckPage(DemonstrationForm& form, QWidget* parent);
    ~CheckPage() override;

    // The parts, for keyboard users' tab order and for tests.
    NumberEntry& CellEntry(std::size_t index) const { return *cells_.at(index).entry; }
    QLabel& CellNote(std::size_t index) const { return *cells_.at(index).note; }
    QPushButton& WhyButton(std::size_t index) const { return *cells_.at(index).why; }
    QLineEdit& LineEntry(std::size_t index) const { return *lines_.at(index).entry; }
    NumberEntry& CountEntry(std::size_t index) const { return *counts_.at(index).entry; }
    QLabel& CountNote(std::size_t index) const { return *counts_.at(index).note; }
    QLabel& LineNote(std::size_t index) const { return *lines_.at(index).note; }
    QPushButton& CheckButton() const { return *check_; }
    QPushButton& AnswerButton() const { return *answer_; }
    QLabel& Summary() const { return *summary_; }
    QTextBrowser& Explanation() const { return *explanation_; }
    std::size_t CellCount() const { return cells_.size(); }
    std::size_t LineCount() const { return lines_.size(); }
    std::size_t CountCount() const { return counts_.size(); }
    // The question shown above the fields.
    QLabel& QuestionText() const { return *question_; }
    // The plain word that the run stops with an error; null for a run that does not.
    QLabel* FaultNote() const { return faultNote_; }

    void Check();
    void ShowAnswer();
    void Explain(std::size_t index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct CellRow {
        int cell;
        NumberEntry* entry;
        QLabel* note;
        QPushButton* why;
    };
    struct LineRow {
        QLineEdit* entry;
        QLabel* note;
    };
    struct CountRow {
        NumberEntry* entry;
        QLabel* note;
    };

    void ProgramChanged(DemonstrationForm& form) override;
    // The answer fields are named as the chosen language names the cells.
    void LanguageChanged(ProgramLanguages& languages) override;
    void Build();
    QWidget* BuildListing();
    QWidget* BuildAnswers();
    QWidget* BuildFaultNote();
    QLayout* BuildButtons();
    QWidget* BuildExplanation();
    QWidget* BuildCells(QWidget* parent);
    QWidget* BuildLines(QWidget* parent);
    QWidget* BuildCounts(QWidget* parent);
    void AddCellField(QGridLayout& grid, int row, int column, int span, int cell);
    void ShowCellVerdict(std::size_t index);
    void ShowLineVerdict(std::size_t index);
    void ShowCountVerdict(std::size_t index);
    void ClearCellVerdict(std::size_t index);

    DemonstrationForm& form_;
    std::shared_ptr<const Trace> trace_;
    AnswerSheet sheet_;
    std::vector<CellValue> finals_;  // the run's final values: a boolean cell takes TRUE/FALSE
    QString questionText_;
    QWidget* content_ = nullptr;
    QPlainTextEdit* listing_ = nullptr;
    std::vector<CellRow> cells_;
    std::vector<LineRow> lines_;
    std::vector<CountRow> counts_;
    QLabel* question_ = nullptr;
    QLabel* faultNote_ = nullptr;  // for a run that stops with an error
    QPushButton* check_ = nullptr;
    QPushButton* answer_ = nullptr;
    QLabel* summary_ = nullptr;
    QTextBrowser* explanation_ = nullptr;
    std::optional<CheckResult> result_;
    bool answerShown_ = false;
};

// Puts the page on its tab of the form's window; the window's views must exist.
CheckPage* InstallCheckPage(DemonstrationForm& form);
