// The "Как в экзамене" page: the program in all five languages side by side as exam papers print them (as many as
// fit, the rest a scroll away), each lighting the line being run, its active block and the next line's arrow, the
// lines where a translation computes otherwise marked, and under each one sentence with the step it begins at.
#pragma once

#include "program_languages.h"

#include <QWidget>

#include <vector>

class LanguageListing;
class QLabel;
class QScrollArea;
class RunButtons;

class ExamTab : public QWidget, private LanguageListener, private PlayerObserver {
public:
    ExamTab(ProgramLanguages& languages, QWidget* parent);
    ~ExamTab() override;
    ExamTab(const ExamTab&) = delete;
    ExamTab& operator=(const ExamTab&) = delete;

    struct Column {
        tree::Language language;
        QLabel* title;
        LanguageListing* listing;
        QLabel* note;
    };
    const std::vector<Column>& Columns() const { return columns_; }
    QScrollArea& Scroller() const { return *scroller_; }
    RunButtons& Buttons() const { return *buttons_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LanguageChanged(ProgramLanguages& languages) override;
    void FitNotes();
    void PlayerChanged(const Player& player) override;
    void Build();

    ProgramLanguages& languages_;
    RunButtons* buttons_;
    QScrollArea* scroller_;
    QWidget* strip_ = nullptr;
    std::vector<Column> columns_;
    tree::Language builtFor_ = tree::Language::Pascal;
    const Trace* builtTrace_ = nullptr;
    bool fitting_ = false;  // a new measure is asked for
};

// Puts the page on the form's exam sheet when it is first shown.
void InstallExamTab(DemonstrationForm& form, ProgramLanguages& languages);
// The page, built if it was not yet; nullptr when the form has no such sheet.
ExamTab* ExamTabOf(DemonstrationForm& form);
