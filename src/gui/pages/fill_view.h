// "Заполни сам" on screen: the trace table with entries in the row being filled, the program's text to click the
// next line in, a note under the table for each wrong cell (with its step as a link), and the summary at the end.
#pragma once

#include "attempt.h"

#include <QPointer>
#include <QWidget>

#include <functional>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class DemonstrationForm;
class FillTableModel;
class ListingClicks;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class QVBoxLayout;

class FillView : public QWidget, private AttemptObserver {
    Q_OBJECT

public:
    FillView(DemonstrationForm& form, QWidget* parent);
    ~FillView() override;

    // Shows an attempt over that run and follows it; none: nothing to show. The attempt must outlive its showing.
    void Follow(Attempt* attempt, std::shared_ptr<const Trace> trace);
    // Where the attempt was saved, or why not, under the summary (rich text; the link "results" lists them all).
    void ShowSaved(const QString& html);
    // The link to every saved attempt.
    std::function<void()> OnShowResults;

    // Enter in an entry: the line's number typed, or the values typed.
    void Enter();
    // "Показать ответ" beside a cell of the open row.
    void Reveal(std::size_t index);
    // A line clicked in the program's text (here or on the demonstration tab) while the line is asked.
    void AnswerLine(int line);
    // A step named in a note or the summary: while filling, that row of the table; afterwards, the demonstration.
    void FollowLink(int step);

    // Parts, for keyboard users' order and tests.
    QTableView& Table() const { return *table_; }
    FillTableModel& Model() const { return *model_; }
    QListWidget& Listing() const { return *listing_; }
    QLabel& Prompt() const { return *prompt_; }
    QLabel& Summary() const { return *summary_; }
    QLabel& Saved() const { return *saved_; }
    // The entry of cell i of the open row; null when that cell is settled or no row is open.
    QLineEdit* Entry(std::size_t index) const;
    // The note about cell i of a row's step, null when there is none.
    QLabel* Note(int step, std::size_t index) const;
    // Its "Показать ответ", null when the value cannot be shown now.
    QPushButton* RevealButton(std::size_t index) const;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using NoteKey = std::pair<int, std::size_t>;  // step, cell of the row

    void AttemptChanged(const Attempt& attempt, AttemptChange change) override;
    void RowOpened();
    void RowChecked();
    void Ended();
    void BuildEntries();
    void UpdateEntries();
    void ClearEntries();
    void ShowNotes();
    void AddNote(const FillRow& row, std::size_t index, const QString& html, bool revealable);
    void ShowPrompt();
    void MarkListing();
    void FollowLineQuestion();
    void SizeTable();
    void FocusFirstOpen();

    DemonstrationForm& form_;
    Attempt* attempt_ = nullptr;
    std::shared_ptr<const Trace> trace_;
    FillTableModel* model_;
    QTableView* table_;
    QListWidget* listing_;
    QLabel* prompt_;
    QWidget* notes_;
    QVBoxLayout* notesLayout_;
    QLabel* summary_;
    QLabel* saved_;
    ListingClicks* demoClicks_;
    std::map<std::size_t, QPointer<QLineEdit>> entries_;  // by cell of the open row
    std::map<NoteKey, QLabel*> notes_by_;
    std::map<std::size_t, QPushButton*> reveals_;
    std::map<std::size_t, QString> refused_;  // why a text typed in the open row is no value
    int checkedStep_ = 0;                     // the row whose answers were judged last
};
