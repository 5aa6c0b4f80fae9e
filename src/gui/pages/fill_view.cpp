// The view follows the attempt's events: entries for the open row, notes from each cell's state, the summary.
#include "fill_view.h"

#include "demo_form.h"
#include "fill_table_model.h"
#include "guarded.h"
#include "page_cells.h"
#include "listing_clicks.h"
#include "next_line_marker.h"
#include "step_link.h"
#include "trace_table.h"

#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

const QColor kWrongBase(0xFF, 0xC7, 0xCE);
const QColor kRowLine(0xFF, 0xFF, 0x00);       // the line the open row runs, as the demonstration marks it
const QColor kLastLine(0xE4, 0xE4, 0xE4);      // the line just run, while the next one is asked

// An entry of the open row; Enter reaches the view whatever the text is.
class FillEntry : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void()> OnEnter;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && OnEnter) {
            OnEnter();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

void Announce(QWidget& widget) {
    QAccessibleEvent event(&widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void Paint(QLineEdit& entry, bool wrong) {
    QPalette palette = entry.palette();
    palette.setColor(QPalette::Base, wrong ? kWrongBase : QPalette().color(QPalette::Base));
    entry.setPalette(palette);
}

// A note's label: rich text whose step links the view follows.
QLabel* NoteLabel(const QString& html, QWidget* parent) {
    auto* label = new QLabel(html, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);  // wraps to the room it has
    label->setAccessibleName(QTextDocumentFragment::fromHtml(html).toPlainText());
    return label;
}

}  // namespace

FillView::FillView(DemonstrationForm& form, QWidget* parent)
    : QWidget(parent),
      form_(form),
      model_(new FillTableModel(this)),
      table_(new QTableView(this)),
      listing_(new QListWidget(this)),
      prompt_(new QLabel(this)),
      notes_(new QWidget),
      notesLayout_(new QVBoxLayout(notes_)),
      summary_(new QLabel(notes_)),
      saved_(new QLabel(notes_)),
      demoClicks_(new ListingClicks(form, this)) {
    setObjectName(QStringLiteral("FillView"));
    QFont bold;  // only the weight: the size follows the window's zoom
    bold.setBold(true);
    prompt_->setObjectName(QStringLiteral("fillPrompt"));
    prompt_->setWordWrap(true);
    prompt_->setFont(bold);

    table_->setModel(model_);
    table_->setAccessibleName(QStringLiteral("Трассировочная таблица: заполни сам"));
    table_->setSelectionMode(QAbstractItemView::NoSelection);  // the open row keeps its tint and the outcomes theirs
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTabKeyNavigation(false);  // Tab goes from entry to entry
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setStretchLastSection(true);

    QFont mono;  // only the family
    mono.setFamily(QStringLiteral("Liberation Mono"));
    listing_->setFont(mono);
    listing_->setAccessibleName(QStringLiteral("Текст программы"));
    listing_->setAccessibleDescription(QStringLiteral("Когда спрашивается строка, щёлкни её или выбери и нажми Enter"));
    connect(listing_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        RunGuarded(window(), [this, item] { AnswerLine(listing_->row(item) + 1); });
    });
    listing_->installEventFilter(this);  // Enter on a line answers, as a click does

    summary_->setObjectName(QStringLiteral("fillSummary"));
    summary_->setWordWrap(true);
    summary_->setTextFormat(Qt::RichText);
    summary_->setTextInteractionFlags(Qt::TextBrowserInteraction);
    summary_->setFont(bold);
    summary_->hide();
    saved_->setObjectName(QStringLiteral("fillSaved"));
    saved_->setWordWrap(true);
    saved_->setTextFormat(Qt::RichText);
    saved_->setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(saved_, &QLabel::linkActivated, this, [this](const QString& link) {
        if (link == QLatin1String("results") && OnShowResults) OnShowResults();
    });
    saved_->hide();
    for (QLabel* label : {summary_, saved_}) label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    connect(summary_, &QLabel::linkActivated, this, [this](const QString& link) {
        if (const auto step = StepOfLink(link.toStdString())) RunGuarded(window(), [this, step] { FollowLink(*step); });
    });
    notesLayout_->setContentsMargins(4, 4, 4, 4);
    notesLayout_->addWidget(summary_);
    notesLayout_->addWidget(saved_);
    notesLayout_->addStretch(1);
    auto* notesScroll = new QScrollArea(this);
    notesScroll->setObjectName(QStringLiteral("fillNotes"));
    notesScroll->setWidgetResizable(true);
    notesScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    notesScroll->setWidget(notes_);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(listing_, 2);
    bottom->addWidget(notesScroll, 3);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(prompt_);
    column->addWidget(table_, 3);
    column->addLayout(bottom, 2);
}

FillView::~FillView() {
    if (attempt_ != nullptr) attempt_->RemoveObserver(this);
    SetNextLineHidden(form_, false);
}

void FillView::Follow(Attempt* attempt, std::shared_ptr<const Trace> trace) {
    if (attempt_ != nullptr) attempt_->RemoveObserver(this);
    ClearEntries();
    refused_.clear();
    checkedStep_ = 0;
    summary_->clear();
    summary_->hide();
    saved_->clear();
    saved_->hide();
    attempt_ = attempt;
    trace_ = std::move(trace);
    model_->Follow(attempt, trace_);
    listing_->clear();
    if (trace_ != nullptr) {
        const auto& lines = trace_->Listing();
        const int width = static_cast<int>(QString::number(lines.size()).size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            QString line = Text(lines[i]);
            while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
            listing_->addItem(QStringLiteral("%1  %2").arg(i + 1, width).arg(line));
        }
    }
    SizeTable();
    ShowNotes();
    ShowPrompt();
    MarkListing();
    FollowLineQuestion();
    if (attempt_ != nullptr) {
        attempt_->AddObserver(this);
        if (attempt_->State() == AttemptState::Filling) RowOpened();
    }
}

void FillView::ShowSaved(const QString& html) {
    saved_->setText(html);
    saved_->setAccessibleName(QTextDocumentFragment::fromHtml(html).toPlainText());
    saved_->setVisible(!html.isEmpty());
    Announce(*saved_);
}

void FillView::AttemptChanged(const Attempt& attempt, AttemptChange change) {
    if (&attempt != attempt_) return;  // let go of while being told
    switch (change) {
    case AttemptChange::RowOpened: RowOpened(); break;
    case AttemptChange::RowChecked: RowChecked(); break;
    case AttemptChange::Ended:
    case AttemptChange::Abandoned: Ended(); break;
    }
}

void FillView::RowOpened() {
    model_->Refresh();
    refused_.clear();
    BuildEntries();
    ShowNotes();
    ShowPrompt();
    MarkListing();
    FollowLineQuestion();
    table_->scrollToBottom();
    FocusFirstOpen();
}

void FillView::RowChecked() {
    if (const FillRow* row = attempt_->Current()) checkedStep_ = row->step;
    model_->MarkRow(-1);
    model_->Refresh();
    UpdateEntries();
    ShowNotes();
    ShowPrompt();
    MarkListing();
    FollowLineQuestion();
    FocusFirstOpen();
}

void FillView::Ended() {
    ClearEntries();
    model_->Refresh();
    refused_.clear();
    ShowNotes();
    ShowPrompt();
    MarkListing();
    FollowLineQuestion();
    if (attempt_->State() != AttemptState::Abandoned) {
        summary_->setText(StepLinkedHtml(SummaryPieces(attempt_->Summary())));
        summary_->show();
        Announce(*summary_);
    }
    table_->scrollToBottom();  // the last rows, just filled
}

void FillView::BuildEntries() {
    ClearEntries();
    const FillRow* row = attempt_ != nullptr ? attempt_->Current() : nullptr;
    if (row == nullptr) return;
    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < row->cells.size(); ++i) {
        const FillCell& cell = row->cells[i];
        const int column = model_->ColumnOf(cell);
        if (cell.Settled() || column < 0) continue;
        auto* entry = new FillEntry;
        entry->setObjectName(QStringLiteral("fill%1").arg(i));
        entry->setAccessibleName(Text(cell.accessibleName));
        entry->setToolTip(Text(cell.accessibleName));
        entry->setAlignment(cell.what == FillWhat::Output ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        if (cell.what == FillWhat::Line)
            entry->setValidator(new QIntValidator(1, static_cast<int>(trace_->Listing().size()), entry));
        entry->OnEnter = [this] { RunGuarded(window(), [this] { Enter(); }); };
        connect(entry, &QLineEdit::textEdited, this, [this, i, entry] {
            if (refused_.erase(i) > 0) ShowNotes();
            Paint(*entry, false);
        });
        table_->setIndexWidget(model_->index(row->step - 1, column), entry);
        entries_[i] = entry;
        if (previous != nullptr) QWidget::setTabOrder(previous, entry);
        previous = entry;
    }
    UpdateEntries();
}

// Settled cells lose their entries (the table shows them); wrong ones keep the text to correct.
void FillView::UpdateEntries() {
    const FillRow* row = attempt_ != nullptr ? attempt_->Current() : nullptr;
    if (row == nullptr) {
        ClearEntries();
        return;
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        const FillCell& cell = row->cells[it->first];
        QLineEdit* entry = it->second;
        if (entry == nullptr) {
            it = entries_.erase(it);
            continue;
        }
        if (cell.Settled()) {
            table_->setIndexWidget(model_->index(row->step - 1, model_->ColumnOf(cell)), nullptr);
            entry->hide();
            entry->deleteLater();  // the view only lets go of it, and it may be telling of a key now
            it = entries_.erase(it);
            continue;
        }
        const bool wrong = cell.wrongTries > 0 || refused_.count(it->first) > 0;
        Paint(*entry, wrong);
        entry->setEnabled(!row->LineOpen() || cell.what == FillWhat::Line);
        QString description;
        if (refused_.count(it->first) > 0) description = refused_.at(it->first);
        else if (cell.lastMistake) description = Text(cell.lastMistake->Text());
        entry->setAccessibleDescription(description);
        ++it;
    }
}

void FillView::ClearEntries() {
    const FillRow* row = attempt_ != nullptr && model_->rowCount() > 0 ? attempt_->Current() : nullptr;
    for (auto& [index, entry] : entries_) {
        if (entry == nullptr) continue;
        const QModelIndex at = row != nullptr ? model_->index(row->step - 1, model_->ColumnOf(row->cells[index])) : QModelIndex();
        if (at.isValid() && table_->indexWidget(at) == entry) table_->setIndexWidget(at, nullptr);
        entry->hide();
        entry->deleteLater();  // the view only lets go of it, and it may be telling of a key now
    }
    entries_.clear();
}

QLineEdit* FillView::Entry(std::size_t index) const {
    const auto it = entries_.find(index);
    return it == entries_.end() ? nullptr : it->second.data();
}

QLabel* FillView::Note(int step, std::size_t index) const {
    const auto it = notes_by_.find({step, index});
    return it == notes_by_.end() ? nullptr : it->second;
}

QPushButton* FillView::RevealButton(std::size_t index) const {
    const auto it = reveals_.find(index);
    return it == reveals_.end() ? nullptr : it->second;
}

// The notes of the row judged last (so a value shown as the row closes stays readable) and of the open row.
void FillView::ShowNotes() {
    for (auto& [key, label] : notes_by_) {
        QWidget* line = label->parentWidget();
        notesLayout_->removeWidget(line);
        line->hide();
        line->deleteLater();  // its "Показать ответ" may be telling of its click now
    }
    notes_by_.clear();
    reveals_.clear();
    if (attempt_ == nullptr) return;
    const FillRow* open = attempt_->Current();
    std::vector<const FillRow*> rows;
    if (checkedStep_ > 0 && (open == nullptr || open->step != checkedStep_))
        rows.push_back(&attempt_->Rows()[static_cast<std::size_t>(checkedStep_ - 1)]);
    if (open != nullptr) rows.push_back(open);
    for (const FillRow* row : rows) {
        const bool isOpen = row == open;
        for (std::size_t i = 0; i < row->cells.size(); ++i) {
            const FillCell& cell = row->cells[i];
            const QString name = QStringLiteral("<b>%1</b>: ").arg(Text(cell.accessibleName).toHtmlEscaped());
            if (isOpen && refused_.count(i) > 0) {
                QString html = name + refused_.at(i).toHtmlEscaped();
                if (cell.lastMistake) html += QStringLiteral("<br>Прошлый ответ: ") + StepLinkedHtml(cell.lastMistake->message);
                AddNote(*row, i, html, cell.CanReveal());
                continue;
            }
            if (cell.wrongTries == 0 || !cell.lastMistake) continue;
            QString html = name + StepLinkedHtml(cell.lastMistake->message);
            switch (cell.state) {
            case FillState::Revealed:
                html += QStringLiteral(". Ответ: <b>%1</b>.").arg(Text(cell.expected).toHtmlEscaped());
                break;
            case FillState::Corrected: html = name + QStringLiteral("теперь верно"); break;
            case FillState::Open:
                if (attempt_->State() == AttemptState::Filling) html += QStringLiteral(". Попробуй ещё раз.");
                break;
            case FillState::Right: break;
            }
            AddNote(*row, i, html, isOpen && cell.CanReveal() && attempt_->State() == AttemptState::Filling);
        }
    }
}

void FillView::AddNote(const FillRow& row, std::size_t index, const QString& html, bool revealable) {
    auto* line = new QWidget(notes_);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel* label = NoteLabel(html, line);
    label->setObjectName(QStringLiteral("fillNote%1_%2").arg(row.step).arg(index));
    connect(label, &QLabel::linkActivated, this, [this](const QString& link) {
        if (const auto step = StepOfLink(link.toStdString())) RunGuarded(window(), [this, step] { FollowLink(*step); });
    });
    layout->addWidget(label, 1);
    if (revealable) {
        auto* reveal = new QPushButton(QStringLiteral("Показать ответ"), line);
        reveal->setAccessibleName(QStringLiteral("Показать ответ: %1").arg(Text(row.cells[index].accessibleName)));
        connect(reveal, &QPushButton::clicked, this, [this, index] { RunGuarded(window(), [this, index] { Reveal(index); }); });
        layout->addWidget(reveal, 0, Qt::AlignTop);
        reveals_[index] = reveal;
    }
    notesLayout_->insertWidget(notesLayout_->count() - 1, line);  // above the stretch
    line->show();
    notes_by_[{row.step, index}] = label;
}

void FillView::ShowPrompt() {
    QString text;
    if (attempt_ != nullptr) {
        const int steps = trace_->StepCount();
        switch (attempt_->State()) {
        case AttemptState::Ready: break;
        case AttemptState::Filling: {
            const FillRow& row = *attempt_->Current();
            if (row.LineOpen()) {
                text = QStringLiteral("Шаг %1 из %2. Какая строка выполнится? Щёлкни её в тексте программы "
                                      "(или впиши номер в столбец «Строка» и нажми Enter).")
                           .arg(row.step)
                           .arg(steps);
                break;
            }
            const int line = trace_->LineAt(row.step);
            const auto& listing = trace_->Listing();
            const QString statement = line >= 1 && line <= static_cast<int>(listing.size())
                                          ? Text(Trimmed(listing[static_cast<std::size_t>(line - 1)]))
                                          : QString();
            text = QStringLiteral("Шаг %1 из %2, строка %3: %4 — ").arg(row.step).arg(steps).arg(line).arg(statement);
            text += attempt_->Settings().askUnchanged ? QStringLiteral("впиши значения после этого шага и нажми Enter.")
                                                      : QStringLiteral("впиши, что изменится, и нажми Enter.");
            break;
        }
        case AttemptState::Finished: text = QStringLiteral("Таблица заполнена до конца."); break;
        case AttemptState::Stopped:
            text = QStringLiteral("Заполнение остановлено на шаге %1 из %2.")
                       .arg(attempt_->Rows().empty() ? 0 : attempt_->Rows().back().step)
                       .arg(steps);
            break;
        case AttemptState::Abandoned: text = QStringLiteral("Открыта другая программа: заполнение прервано."); break;
        }
    }
    if (prompt_->text() == text) return;
    prompt_->setText(text);
    Announce(*prompt_);
}

// The open row's line in yellow, as the demonstration marks a step; while that line is asked, only the line run
// before it, in grey.
void FillView::MarkListing() {
    for (int i = 0; i < listing_->count(); ++i) listing_->item(i)->setBackground(QBrush());
    const FillRow* row = attempt_ != nullptr ? attempt_->Current() : nullptr;
    if (row == nullptr) return;
    const bool asked = row->LineOpen();
    const int line = asked ? (row->step > 1 ? trace_->LineAt(row->step - 1) : 0) : trace_->LineAt(row->step);
    if (line < 1 || line > listing_->count()) return;
    QListWidgetItem* item = listing_->item(line - 1);
    item->setBackground(asked ? kLastLine : kRowLine);
    listing_->scrollToItem(item);
}

// While the line is asked the arrow on the demonstration tab would tell it; clicks there answer instead.
void FillView::FollowLineQuestion() {
    const FillRow* row = attempt_ != nullptr ? attempt_->Current() : nullptr;
    const bool asked = row != nullptr && row->LineOpen();
    SetNextLineHidden(form_, asked);
    if (asked) {
        demoClicks_->Arm([this](int line) { AnswerLine(line); });
        listing_->setCursor(Qt::PointingHandCursor);
    } else {
        demoClicks_->Disarm();
        listing_->unsetCursor();
    }
}

void FillView::FocusFirstOpen() {
    if (!isVisible()) return;
    QLineEdit* first = nullptr;
    for (auto& [index, entry] : entries_) {
        if (entry == nullptr || !entry->isEnabled()) continue;
        const bool needsWork = refused_.count(index) > 0 || entry->text().isEmpty() ||
                               attempt_->Current()->cells[index].wrongTries > 0;
        if (needsWork) {
            first = entry;
            break;
        }
    }
    if (first == nullptr) return;
    first->setFocus();
    first->selectAll();
}

void FillView::Enter() {
    const FillRow* row = attempt_ != nullptr ? attempt_->Current() : nullptr;
    if (row == nullptr) return;
    if (row->LineOpen()) {
        QLineEdit* entry = Entry(0);
        bool number = false;
        const int line = entry != nullptr ? entry->text().trimmed().toInt(&number) : 0;
        if (!number || line < 1 || line > static_cast<int>(trace_->Listing().size())) {
            refused_[0] = QStringLiteral("впиши номер строки от 1 до %1 или щёлкни строку в тексте программы")
                              .arg(trace_->Listing().size());
            ShowNotes();
            UpdateEntries();
            return;
        }
        AnswerLine(line);
        return;
    }
    std::vector<std::string> texts(row->cells.size());
    for (const auto& [index, entry] : entries_)
        if (entry != nullptr) texts[index] = entry->text().toStdString();
    refused_.clear();
    const SubmitResult result = attempt_->Submit(texts);
    if (result.checked) return;  // the attempt's events have shown the verdicts
    for (const auto& [index, why] : result.refused) refused_[index] = Text(why);
    if (result.refused.empty()) {
        for (const auto& [index, entry] : entries_)
            if (entry != nullptr && entry->isEnabled()) refused_[index] = QStringLiteral("впиши значение");
    }
    ShowNotes();
    UpdateEntries();
    FocusFirstOpen();
}

void FillView::Reveal(std::size_t index) {
    if (attempt_ != nullptr) attempt_->Reveal(index);
}

void FillView::AnswerLine(int line) {
    const FillRow* row = attempt_ != nullptr ? attempt_->Current() : nullptr;
    if (row == nullptr || !row->LineOpen()) return;
    refused_.erase(0);
    attempt_->AnswerLine(line);
}

void FillView::FollowLink(int step) {
    if (attempt_ != nullptr && attempt_->State() == AttemptState::Filling) {
        if (step < 1 || step > model_->rowCount()) return;
        model_->MarkRow(step - 1);
        table_->scrollTo(model_->index(step - 1, 0));
        return;
    }
    ShowStepOnDemonstration(form_, step);
}

bool FillView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != listing_ || event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || listing_->currentRow() < 0) return false;
    RunGuarded(window(), [this] { AnswerLine(listing_->currentRow() + 1); });
    return true;
}

void FillView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) SizeTable();
}

// Widths from the headers, the listing and the widest value, never from the rows; rows tall enough for an entry.
void FillView::SizeTable() {
    const TraceTable* table = model_->Table();
    const QFontMetrics text = table_->fontMetrics();
    table_->verticalHeader()->setDefaultSectionSize(text.height() + text.height() / 2 + 4);
    if (table == nullptr) return;
    QFont monoFont = table_->font();
    monoFont.setFamily(QStringLiteral("Liberation Mono"));
    const QFontMetrics mono(monoFont);
    const int padding = 2 * text.horizontalAdvance(u'0') + 8;
    int statement = 0;
    for (const std::string& line : table->GetTrace().Listing())
        statement = std::max(statement, mono.horizontalAdvance(QString::fromStdString(Trimmed(line))));
    for (int c = 0; c < table->ColumnCount() - 1; ++c) {
        int width = text.horizontalAdvance(QString::fromStdString(table->Headers()[static_cast<std::size_t>(c)]));
        switch (table->KindOf(c)) {
        case TraceColumn::Step: width = std::max(width, text.horizontalAdvance(QString::number(table->RowCount()))); break;
        case TraceColumn::Line:
            width = std::max(width, text.horizontalAdvance(QString::number(table->GetTrace().Listing().size())));
            break;
        case TraceColumn::Statement: width = std::max(width, std::min(statement, 22 * mono.horizontalAdvance(u'0'))); break;
        default: width = std::max(width, text.horizontalAdvance(QStringLiteral("-0000"))); break;
        }
        table_->setColumnWidth(c, width + padding);
    }
}
