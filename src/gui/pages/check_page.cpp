// The check page's widgets; the checking and the explanations come from the core.
#include "check_page.h"

#include "control_views.h"
#include "demo_form.h"
#include "explain.h"
#include "guarded.h"
#include "number_entry.h"
#include "step_link.h"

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

QString Html(const std::vector<TextPiece>& pieces) {
    QString html;
    for (const TextPiece& p : pieces) {
        const QString text = Text(p.text).toHtmlEscaped();
        html += p.step == 0 ? text : QStringLiteral("<a href=\"%1\">%2</a>").arg(Text(StepLink(p.step)), text);
    }
    return html;
}

}  // namespace

CheckPage::CheckPage(DemonstrationForm& form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("CheckPage"));
    ProgramChanged(form_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    form_.AddProgramListener(this);
}

// Built when first shown, so the tab costs nothing at start-up.
void CheckPage::showEvent(QShowEvent*) {
    if (content_ == nullptr) Build();
}

CheckPage::~CheckPage() { form_.RemoveProgramListener(this); }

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
    content_ = new QWidget(this);
    layout()->addWidget(content_);
    auto* columns = new QHBoxLayout(content_);
    columns->addWidget(BuildListing());
    auto* right = new QVBoxLayout;
    columns->addLayout(right, 1);
    question_ = new QLabel(questionText_, content_);
    question_->setObjectName(QStringLiteral("checkQuestion"));
    question_->setWordWrap(true);
    question_->setFont(Scaled(font(), 15, true));
    right->addWidget(question_);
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
    listing_->setFont(Scaled(QFont(QStringLiteral("Courier New")), 15, true));
    listing_->setPlainText(NumberedListing(trace_->Listing()));
    listing_->setFixedWidth(340);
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

QLayout* CheckPage::BuildButtons() {
    auto* buttons = new QHBoxLayout;
    check_ = new QPushButton(QStringLiteral("Проверить"), content_);
    answer_ = new QPushButton(QStringLiteral("Показать ответ"), content_);
    summary_ = new QLabel(content_);
    summary_->setObjectName(QStringLiteral("checkSummary"));
    summary_->setFont(Scaled(font(), 15, true));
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
    explanation_->setFont(Scaled(font(), 14));
    explanation_->setFixedHeight(150);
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
        // A grid's rows each start a line of their own.
        const Variable& v = trace_->Layout().VariableOf(row.cells.front());
        const int dataRow = v.shape == Shape::Grid ? v.Columns() : count;
        const int perLine = std::min(dataRow, kCellsPerRow);
        const int linesPerRow = (dataRow + perLine - 1) / perLine;
        for (int k = 0; k < count; ++k) {
            const int inRow = k % dataRow;
            AddCellField(*grid, (line + k / dataRow * linesPerRow + inRow / perLine) * 4, inRow % perLine, span,
                         row.cells[static_cast<std::size_t>(k)]);
        }
        line += (count + dataRow - 1) / dataRow * linesPerRow;
    }
    // The columns share the width: no part may insist on its natural size.
    if (!sheet_.rows.empty())
        for (int c = 0; c < kCellsPerRow; ++c) grid->setColumnStretch(c, 1);
    return box;
}

void CheckPage::AddCellField(QGridLayout& grid, int row, int column, int span, int cell) {
    QWidget* box = grid.parentWidget();
    const std::size_t i = cells_.size();
    const QString name = Text(trace_->Layout().CellName(cell));
    auto* label = new QLabel(name, box);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Scaled(font(), 14, true));
    auto* entry = new NumberEntry(box);
    // Integers of any length, and the language's words where the run leaves a boolean.
    entry->AcceptValues(trace_->Layout().Words(), finals_.at(static_cast<std::size_t>(cell)).type == ValueType::Boolean);
    entry->setObjectName(QStringLiteral("answer%1").arg(i));
    entry->setAccessibleName(name);
    entry->setFont(Scaled(font(), 17, true));
    entry->setAlignment(Qt::AlignCenter);
    entry->setMinimumWidth(0);
    entry->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    label->setBuddy(entry);
    auto* note = new QLabel(box);
    note->setObjectName(QStringLiteral("note%1").arg(i));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    note->setFont(Scaled(font(), 11));
    note->setMinimumHeight(QFontMetrics(note->font()).lineSpacing() * 3);
    note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* why = new QPushButton(QStringLiteral("Почему?"), box);
    why->setObjectName(QStringLiteral("why%1").arg(i));
    why->setAccessibleName(QStringLiteral("Почему %1?").arg(name));
    why->setFont(Scaled(font(), 11));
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
        label->setFont(Scaled(font(), 14, true));
        auto* entry = new NumberEntry(box);
        entry->setObjectName(QStringLiteral("count%1").arg(i));
        entry->setAccessibleName(name);
        entry->setFont(Scaled(font(), 17, true));
        entry->setAlignment(Qt::AlignCenter);
        entry->setFixedWidth(90);
        label->setBuddy(entry);
        auto* note = new QLabel(box);
        note->setObjectName(QStringLiteral("countNote%1").arg(i));
        note->setFont(Scaled(font(), 11));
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
    const std::vector<std::string> printed = sheet_.lines ? PrintedLines(*trace_) : std::vector<std::string>();
    if (!printed.empty()) {
        auto* title = new QLabel(QStringLiteral("Что будет на экране:"), box);
        title->setFont(Scaled(font(), 14, true));
        grid->addWidget(title, 0, 0, 1, 2);
    }
    for (std::size_t i = 0; i < printed.size(); ++i) {
        const QString name = QStringLiteral("Строка %1").arg(i + 1);
        auto* label = new QLabel(name + u':', box);
        auto* entry = new QLineEdit(box);
        entry->setObjectName(QStringLiteral("line%1").arg(i));
        entry->setAccessibleName(name);
        entry->setFont(Scaled(QFont(QStringLiteral("Courier New")), 17, true));
        label->setBuddy(entry);
        auto* note = new QLabel(box);
        note->setObjectName(QStringLiteral("lineNote%1").arg(i));
        note->setFont(Scaled(QFont(QStringLiteral("Courier New")), 13));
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
    QString note = typed.kind == TypedKind::Refused ? Text(typed.message) : VerdictText(c.verdict);
    if (answerShown_) note += QStringLiteral("\nответ: %1").arg(Text(trace_->Layout().Text(c.expected)));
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
    QString note = VerdictText(l.verdict);
    if (answerShown_) note += QStringLiteral(", ответ: ") + Text(l.expected);
    row.note->setText(note);
    SetDescription(*row.entry, VerdictText(l.verdict));
}

void CheckPage::ShowCountVerdict(std::size_t index) {
    const CountRow& row = counts_[index];
    const CountCheck& c = result_->counts[index];
    Paint(*row.entry, c.verdict == Verdict::NotAnswered ? std::nullopt : std::optional(c.verdict));
    QString note = VerdictText(c.verdict);
    if (answerShown_) note += QStringLiteral(", ответ: %1").arg(c.expected);
    row.note->setText(note);
    SetDescription(*row.entry, VerdictText(c.verdict));
}

void CheckPage::ClearCellVerdict(std::size_t index) {
    Paint(*cells_[index].entry, std::nullopt);
    SetDescription(*cells_[index].entry, {});
}

void CheckPage::Explain(std::size_t index) {
    const Origin origin = ExplainFinal(*trace_, cells_.at(index).cell);
    explanation_->setHtml(Html(ExplanationPieces(trace_->Layout(), origin)));
    QAccessibleEvent event(explanation_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

CheckPage* InstallCheckPage(DemonstrationForm& form) {
    ControlView* sheet = ViewOf(*form.CheckSheet);
    if (sheet == nullptr) return nullptr;
    auto* page = new CheckPage(form, &sheet->Widget());
    auto* layout = new QVBoxLayout(&sheet->Widget());
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(page);
    return page;
}
