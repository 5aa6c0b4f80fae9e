// The check page's widgets; the checking and the explanations come from the core.
#include "check_page.h"

#include "sheet_page.h"
#include "control_views.h"
#include "demo_form.h"
#include "explain.h"
#include "guarded.h"
#include "page_cells.h"
#include "number_entry.h"
#include "step_link.h"
#include "trace_table.h"
#include "zoomed_widgets.h"

#include <QAccessible>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

constexpr int kCellsPerRow = 11;
const QColor kRightColor(0xC6, 0xEF, 0xCE);
const QColor kWrongColor(0xFF, 0xC7, 0xCE);

QString Text(const std::string& s) { return QString::fromStdString(s); }

QString VerdictText(Verdict v) {
    switch (v) {
    case Verdict::Right: return QStringLiteral("верно");
    case Verdict::Wrong: return QStringLiteral("неверно");
    case Verdict::NoValue: return QStringLiteral("не присвоено");
    case Verdict::NotAnswered: break;
    }
    return QStringLiteral("нет ответа");
}

// The verdict, and the right answer after it when it is shown (alone for an empty field).
QString VerdictNote(Verdict v, const QString& answer) {
    if (answer.isEmpty()) return VerdictText(v);
    const QString shown = QStringLiteral("ответ: ") + answer;
    return v == Verdict::NotAnswered ? shown : VerdictText(v) + QStringLiteral("; ") + shown;
}

void Paint(QLineEdit& entry, std::optional<Verdict> verdict) {
    QPalette pal = entry.palette();
    QColor base = QPalette().color(QPalette::Base);
    if (verdict == Verdict::Right) base = kRightColor;
    if (verdict == Verdict::Wrong) base = kWrongColor;
    pal.setColor(QPalette::Base, base);
    entry.setPalette(pal);
}

void SetDescription(QWidget& widget, const QString& description) {
    widget.setAccessibleDescription(description);
    QAccessibleEvent event(&widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

QFont Scaled(QFont font, int pixels, bool bold = false) {
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QString NumberedListing(const std::vector<std::string>& listing) {
    QStringList lines;
    const int width = static_cast<int>(QString::number(listing.size()).size());
    for (std::size_t i = 0; i < listing.size(); ++i) {
        QString line = Text(listing[i]);
        while (!line.isEmpty() && line.back().isSpace()) line.chop(1);  // a trailing tab would only widen the page
        lines << QStringLiteral("%1  %2").arg(i + 1, width).arg(line);
    }
    return lines.join(u'\n');
}

}  // namespace

CheckPage::CheckPage(DemonstrationForm& form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("CheckPage"));
    SetStoredFont(*this, Scaled(font(), 13));  // the page's own words a little larger than the window's captions
    ProgramChanged(form_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    form_.AddProgramListener(this);
    if (ProgramLanguages* languages = LanguagesOf(form_)) languages->AddListener(this);
}

// Built when first shown, so the tab costs nothing at start-up.
void CheckPage::showEvent(QShowEvent*) {
    if (content_ == nullptr) Build();
}

CheckPage::~CheckPage() {
    form_.RemoveProgramListener(this);
    if (ProgramLanguages* languages = LanguagesOf(form_)) languages->RemoveListener(this);
}

void CheckPage::LanguageChanged(ProgramLanguages&) {
    if (content_ != nullptr) Build();
}

// Another program to predict; a page not built yet builds it when first shown.
void CheckPage::ProgramChanged(DemonstrationForm& form) {
    trace_ = form.GetPlayer().SharedTrace();
    sheet_ = SheetFor(form.Program().question, *trace_);
    finals_ = trace_->FinalValues();
    questionText_ = Text(form.Program().question.text);
    if (content_ != nullptr) Build();
}

void CheckPage::Build() {
    delete content_;
    cells_.clear();
    lines_.clear();
    counts_.clear();
    result_.reset();
    answerShown_ = false;
    faultNote_ = nullptr;
    content_ = new QWidget(this);
    layout()->addWidget(content_);
    auto* columns = new QHBoxLayout(content_);
    columns->addWidget(BuildListing());
    auto* right = new QVBoxLayout;
    columns->addLayout(right, 1);
    question_ = new QLabel(questionText_, content_);
    question_->setObjectName(QStringLiteral("checkQuestion"));
    question_->setWordWrap(true);
    SetStoredFont(*question_, Scaled(font(), 15, true));
    right->addWidget(question_);
    if (!trace_->FaultMessage().empty()) right->addWidget(BuildFaultNote());
    right->addWidget(BuildAnswers(), 1);
    right->addLayout(BuildButtons());
    right->addWidget(BuildExplanation());
    content_->show();
    layout()->activate();  // placed at once: a click may come before the next paint
}

QWidget* CheckPage::BuildListing() {
    listing_ = new QPlainTextEdit(content_);
    listing_->setObjectName(QStringLiteral("checkListing"));
    listing_->setAccessibleName(QStringLiteral("Текст программы"));
    listing_->setReadOnly(true);
    listing_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    listing_->setLineWrapMode(QPlainTextEdit::NoWrap);
    SetStoredFont(*listing_, Scaled(QFont(QStringLiteral("Courier New")), 15, true));
    listing_->setPlainText(NumberedListing(trace_->Listing()));
    SetStoredFixedSize(*listing_, 340, 0);
    return listing_;
}

// The fields scroll when a program has more cells or lines than the page holds.
QWidget* CheckPage::BuildAnswers() {
    auto* scroll = new QScrollArea(content_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* answers = new QWidget(scroll);
    auto* layout = new QVBoxLayout(answers);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(BuildCells(answers));
    layout->addWidget(BuildCounts(answers));
    layout->addWidget(BuildLines(answers));
    layout->addStretch(1);
    scroll->setWidget(answers);
    return scroll;
}

// A run that stops with an error says so plainly: what is asked is what holds when it stops.
QWidget* CheckPage::BuildFaultNote() {
    faultNote_ = new QLabel(content_);
    faultNote_->setObjectName(QStringLiteral("checkFault"));
    faultNote_->setWordWrap(true);
    QString text = QStringLiteral("Программа останавливается с ошибкой. Впишите значения, которые будут в момент остановки");
    text += sheet_.lines && AsksError(*trace_) ? QStringLiteral(", а последней строкой того, что она выведет, напишите «ошибка».")
                         : QStringLiteral(".");
    faultNote_->setText(text);
    SetStoredFont(*faultNote_, Scaled(font(), 13, true));
    QPalette pal = faultNote_->palette();
    pal.setColor(QPalette::WindowText, QColor(0x8B, 0x00, 0x00));
    faultNote_->setPalette(pal);
    return faultNote_;
}

QLayout* CheckPage::BuildButtons() {
    auto* buttons = new QHBoxLayout;
    check_ = new QPushButton(QStringLiteral("Проверить"), content_);
    answer_ = new QPushButton(QStringLiteral("Показать ответ"), content_);
    summary_ = new QLabel(content_);
    summary_->setObjectName(QStringLiteral("checkSummary"));
    SetStoredFont(*summary_, Scaled(font(), 15, true));
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    connect(check_, &QPushButton::clicked, this, [this] { RunGuarded(window(), [this] { Check(); }); });
    connect(answer_, &QPushButton::clicked, this, [this] { RunGuarded(window(), [this] { ShowAnswer(); }); });
    buttons->addWidget(check_);
    buttons->addWidget(answer_);
    buttons->addWidget(summary_, 1);
    return buttons;
}

QWidget* CheckPage::BuildExplanation() {
    explanation_ = new QTextBrowser(content_);
    explanation_->setObjectName(QStringLiteral("checkWhy"));
    explanation_->setAccessibleName(QStringLiteral("Почему"));
    explanation_->setOpenLinks(false);
    SetStoredFont(*explanation_, Scaled(font(), 14));
    SetStoredFixedSize(*explanation_, 0, 150);
    explanation_->setPlaceholderText(QStringLiteral("Проверьте ответ и нажмите «Почему?» под ячейкой: "
                                                    "здесь появятся шаги, которые дали её значение."));
    connect(explanation_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (const auto step = StepOfLink(url.toString().toStdString()))
            RunGuarded(window(), [this, step] { ShowStepOnDemonstration(form_, *step); });
    });
    return explanation_;
}

// Each variable asked about on rows of its own: a scalar's one field, an array's elements from its first index on,
// eleven to a line.
QWidget* CheckPage::BuildCells(QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    int line = 0;
    for (const AskedRow& row : sheet_.rows) {
        const int count = static_cast<int>(row.cells.size());
        // A scalar's value may be long: its field takes two columns, or as many as a long number needs.
        const std::size_t longest = row.array ? 0 : trace_->Layout().Text(finals_.at(static_cast<std::size_t>(row.cells.front()))).size();
        const int span = row.array ? 1 : std::clamp(static_cast<int>(longest + 5) / 5 + 1, 2, kCellsPerRow);
        const Variable& v = trace_->Layout().VariableOf(row.cells.front());
        if (v.shape == Shape::Grid) {
            // A grid's rows each start a line of their own.
            const int dataRow = v.Columns();
            const int perLine = std::min(dataRow, kCellsPerRow);
            const int linesPerRow = (dataRow + perLine - 1) / perLine;
            for (int k = 0; k < count; ++k) {
                const int inRow = k % dataRow;
                AddCellField(*grid, (line + k / dataRow * linesPerRow + inRow / perLine) * 4, inRow % perLine, span,
                             row.cells[static_cast<std::size_t>(k)]);
            }
            line += (count + dataRow - 1) / dataRow * linesPerRow;
            continue;
        }
        // An array too long for a line is shared evenly between as few lines as hold it, so no line is left with a
        // lone element.
        const int lines = (count + kCellsPerRow - 1) / kCellsPerRow;
        const int perLine = (count + lines - 1) / std::max(1, lines);
        for (int k = 0; k < count; ++k)
            AddCellField(*grid, (line + k / perLine) * 4, k % perLine, span, row.cells[static_cast<std::size_t>(k)]);
        line += lines;
    }
    // The columns share the width: no part may insist on its natural size.
    if (!sheet_.rows.empty())
        for (int c = 0; c < kCellsPerRow; ++c) grid->setColumnStretch(c, 1);
    return box;
}

void CheckPage::AddCellField(QGridLayout& grid, int row, int column, int span, int cell) {
    QWidget* box = grid.parentWidget();
    const std::size_t i = cells_.size();
    const ProgramLanguages* languages = LanguagesOf(form_);
    const QString name = Text(languages != nullptr ? languages->CellName(cell) : trace_->Layout().CellName(cell));
    auto* label = new QLabel(name, box);
    label->setAlignment(Qt::AlignCenter);
    SetStoredFont(*label, Scaled(font(), 14, true));
    auto* entry = new NumberEntry(box);
    // Integers of any length, and the language's words where the run leaves a boolean.
    entry->AcceptValues(trace_->Layout().Words(), finals_.at(static_cast<std::size_t>(cell)).type == ValueType::Boolean);
    entry->setObjectName(QStringLiteral("answer%1").arg(i));
    entry->setAccessibleName(name);
    SetStoredFont(*entry, Scaled(font(), 17, true));
    entry->setAlignment(Qt::AlignCenter);
    entry->setMinimumWidth(0);
    entry->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    label->setBuddy(entry);
    auto* note = new QLabel(box);
    note->setObjectName(QStringLiteral("note%1").arg(i));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    SetStoredFont(*note, Scaled(font(), 13));
    SetStoredMinimumSize(*note, 0, QFontMetrics(Scaled(font(), 13)).lineSpacing() * 2 + 2);
    note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* why = new QPushButton(QStringLiteral("Почему?"), box);
    why->setObjectName(QStringLiteral("why%1").arg(i));
    why->setAccessibleName(QStringLiteral("Почему %1?").arg(name));
    SetStoredFont(*why, Scaled(font(), 11));
    why->setEnabled(false);
    why->setMinimumWidth(0);
    why->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    grid.addWidget(label, row, column, 1, span);
    grid.addWidget(entry, row + 1, column, 1, span);
    grid.addWidget(note, row + 2, column, 1, span);
    grid.addWidget(why, row + 3, column, 1, span);
    entry->OnMessage = [note, entry](const QString& message) {
        note->setText(message);
        SetDescription(*entry, message);
    };
    connect(entry, &QLineEdit::textEdited, this, [this, i] { ClearCellVerdict(i); });
    entry->OnEnter = [this] { RunGuarded(window(), [this] { Check(); }); };  // Enter checks, as on a form
    connect(why, &QPushButton::clicked, this, [this, i] { RunGuarded(window(), [this, i] { Explain(i); }); });
    cells_.push_back({cell, entry, note, why});
}

// "Сколько раз выполнится строка 7?": one number for each line the question counts.
QWidget* CheckPage::BuildCounts(QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 6, 0, 0);
    for (std::size_t i = 0; i < sheet_.counts.size(); ++i) {
        const QString name = QStringLiteral("Сколько раз выполнится строка %1?").arg(sheet_.counts[i]);
        auto* label = new QLabel(name, box);
        SetStoredFont(*label, Scaled(font(), 14, true));
        auto* entry = new NumberEntry(box);
        entry->setObjectName(QStringLiteral("count%1").arg(i));
        entry->setAccessibleName(name);
        SetStoredFont(*entry, Scaled(font(), 17, true));
        entry->setAlignment(Qt::AlignCenter);
        SetStoredFixedSize(*entry, 90, 0);
        label->setBuddy(entry);
        auto* note = new QLabel(box);
        note->setObjectName(QStringLiteral("countNote%1").arg(i));
        SetStoredFont(*note, Scaled(font(), 13));
        const int row = static_cast<int>(i);
        grid->addWidget(label, row, 0);
        grid->addWidget(entry, row, 1);
        grid->addWidget(note, row, 2);
        entry->OnMessage = [note, entry](const QString& message) {
            note->setText(message);
            SetDescription(*entry, message);
        };
        connect(entry, &QLineEdit::textEdited, this, [this, i] {
            Paint(*counts_[i].entry, std::nullopt);
            SetDescription(*counts_[i].entry, {});
        });
        entry->OnEnter = [this] { RunGuarded(window(), [this] { Check(); }); };
        counts_.push_back({entry, note});
    }
    grid->setColumnStretch(2, 1);
    return box;
}

QWidget* CheckPage::BuildLines(QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 6, 0, 0);
    const std::vector<std::string> printed = sheet_.lines ? AskedLines(*trace_) : std::vector<std::string>();
    if (!printed.empty()) {
        // A run printing more than is asked says how much is left out.
        const int all = PrintedLineCount(*trace_);
        const int asked = std::min(all, kAskedLines);
        auto* title = new QLabel(all > asked
                                     ? QStringLiteral("Что будет на экране (первые %1 строк из %2):").arg(asked).arg(all)
                                     : QStringLiteral("Что будет на экране:"),
                                 box);
        SetStoredFont(*title, Scaled(font(), 14, true));
        grid->addWidget(title, 0, 0, 1, 2);
    }
    for (std::size_t i = 0; i < printed.size(); ++i) {
        const QString name = QStringLiteral("Строка %1").arg(i + 1);
        auto* label = new QLabel(name + u':', box);
        auto* entry = new QLineEdit(box);
        entry->setObjectName(QStringLiteral("line%1").arg(i));
        entry->setAccessibleName(name);
        SetStoredFont(*entry, Scaled(QFont(QStringLiteral("Courier New")), 17, true));
        label->setBuddy(entry);
        auto* note = new QLabel(box);
        note->setObjectName(QStringLiteral("lineNote%1").arg(i));
        SetStoredFont(*note, Scaled(QFont(QStringLiteral("Courier New")), 13));
        note->setTextInteractionFlags(Qt::TextSelectableByMouse);
        const int row = 1 + static_cast<int>(i) * 2;
        grid->addWidget(label, row, 0);
        grid->addWidget(entry, row, 1);
        grid->addWidget(note, row + 1, 1);
        connect(entry, &QLineEdit::textEdited, this, [this, i] {
            Paint(*lines_[i].entry, std::nullopt);
            lines_[i].note->clear();
            SetDescription(*lines_[i].entry, {});
        });
        connect(entry, &QLineEdit::returnPressed, this, [this] { RunGuarded(window(), [this] { Check(); }); });
        lines_.push_back({entry, note});
    }
    grid->setColumnStretch(1, 1);
    return box;
}

void CheckPage::Check() {
    PupilAnswer answer;
    for (const CellRow& row : cells_) {
        const TypedAnswer typed = row.entry->ParsedValue();
        answer.cells.push_back(typed.kind == TypedKind::Value ? std::optional<CellAnswer>(typed.value) : std::nullopt);
    }
    for (const LineRow& row : lines_) answer.lines.push_back(row.entry->text().toStdString());
    for (const CountRow& row : counts_) {
        const Entry e = row.entry->Parsed();
        answer.counts.push_back(e.kind == EntryKind::Number ? std::optional(e.value) : std::nullopt);
    }
    result_ = CheckAnswer(*trace_, sheet_, answer);
    for (std::size_t i = 0; i < cells_.size(); ++i) ShowCellVerdict(i);
    for (std::size_t i = 0; i < lines_.size(); ++i) ShowLineVerdict(i);
    for (std::size_t i = 0; i < counts_.size(); ++i) ShowCountVerdict(i);
    summary_->setText(Text(result_->Summary()));
    QAccessibleEvent event(summary_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void CheckPage::ShowAnswer() {
    answerShown_ = true;
    Check();
}

void CheckPage::ShowCellVerdict(std::size_t index) {
    const CellRow& row = cells_[index];
    const CellCheck& c = result_->cells[index];
    const TypedAnswer typed = row.entry->ParsedValue();
    const bool refused = typed.kind == TypedKind::Refused;
    QString note = refused ? Text(typed.message) : VerdictText(c.verdict);
    // With the answer shown, an empty field needs no "нет ответа" before it.
    if (answerShown_ && c.verdict != Verdict::NoValue) {
        const QString answer = QStringLiteral("ответ: %1").arg(Text(trace_->Layout().Text(c.expected)));
        note = c.verdict == Verdict::NotAnswered && !refused ? answer : note + u'\n' + answer;
    }
    const bool judged = c.verdict == Verdict::Right || c.verdict == Verdict::Wrong;
    Paint(*row.entry, judged ? std::optional(c.verdict) : std::nullopt);
    row.note->setText(note);
    SetDescription(*row.entry, VerdictText(c.verdict));
    row.why->setEnabled(true);
}

void CheckPage::ShowLineVerdict(std::size_t index) {
    const LineRow& row = lines_[index];
    const LineCheck& l = result_->lines[index];
    Paint(*row.entry, l.verdict == Verdict::NotAnswered ? std::nullopt : std::optional(l.verdict));
    bool cut = false;  // a line of megabytes is shown by its start
    QString answer = Text(std::string(CutText(l.expected, 1000, cut)));
    if (cut) answer += QString::fromUtf8(kCutMark.data(), static_cast<qsizetype>(kCutMark.size()));
    if (l.error) answer += QStringLiteral(" (%1)").arg(Text(trace_->FaultMessage()));
    row.note->setText(VerdictNote(l.verdict, answerShown_ ? answer : QString()));
    SetDescription(*row.entry, VerdictText(l.verdict));
}

void CheckPage::ShowCountVerdict(std::size_t index) {
    const CountRow& row = counts_[index];
    const CountCheck& c = result_->counts[index];
    Paint(*row.entry, c.verdict == Verdict::NotAnswered ? std::nullopt : std::optional(c.verdict));
    row.note->setText(VerdictNote(c.verdict, answerShown_ ? QString::number(c.expected) : QString()));
    SetDescription(*row.entry, VerdictText(c.verdict));
}

void CheckPage::ClearCellVerdict(std::size_t index) {
    Paint(*cells_[index].entry, std::nullopt);
    SetDescription(*cells_[index].entry, {});
}

void CheckPage::Explain(std::size_t index) {
    const Origin origin = ExplainFinal(*trace_, cells_.at(index).cell);
    explanation_->setHtml(StepLinkedHtml(ExplanationPieces(trace_->Layout(), origin)));
    QAccessibleEvent event(explanation_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

CheckPage* InstallCheckPage(DemonstrationForm& form) {
    ControlView* sheet = ViewOf(*form.CheckSheet);
    if (sheet == nullptr) return nullptr;
    return FillSheet<CheckPage>(*sheet, 6, form);
}
