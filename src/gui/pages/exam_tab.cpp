// Five listings in a row that scrolls sideways, each following the run through its own line map.
#include "exam_tab.h"

#include "sheet_page.h"
#include "control_views.h"
#include "language_chooser.h"
#include "languages.h"
#include "language_listing.h"
#include "run_buttons.h"
#include "step_link.h"
#include "wait_cursor.h"
#include "zoomed_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr int kColumnWidth = 330;  // component pixels: a listing of the exam's width in 14-pixel type

QFont CodeFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(14);
    font.setBold(true);
    return font;
}

// A column's title, listing and sentence, the sentence as high as its lines (ExamTab::FitNotes). The column asks no
// height for its width: the scroll area would then make the row as tall as the longest listing wants, taller than the
// page, and the sentences would stand below it.
class ColumnLayout : public QVBoxLayout {
public:
    using QVBoxLayout::QVBoxLayout;
    bool hasHeightForWidth() const override { return false; }
};

ControlView* SheetOf(const DemonstrationForm& form) { return form.ExamSheet != nullptr ? ViewOf(*form.ExamSheet) : nullptr; }

}  // namespace

ExamTab::ExamTab(ProgramLanguages& languages, QWidget* parent)
    : QWidget(parent), languages_(languages), buttons_(new RunButtons(languages.Form(), this)), scroller_(new QScrollArea(this)) {
    setObjectName(QStringLiteral("ExamTab"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(buttons_);
    bar->addStretch();
    auto* column = new QVBoxLayout(this);
    column->addLayout(bar);
    column->addWidget(scroller_, 1);
    scroller_->setObjectName(QStringLiteral("examScroller"));
    scroller_->setWidgetResizable(true);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setFrameShape(QFrame::NoFrame);
    Build();
    languages_.AddListener(this);
    languages_.Form().GetPlayer().AddObserver(this);
}

ExamTab::~ExamTab() {
    languages_.RemoveListener(this);
    languages_.Form().GetPlayer().RemoveObserver(this);
}

// A column for every language, the program's own first; each listing as tall as the page and scrolled by itself.
// The strip stays the scroll area's one widget; a new program replaces its columns.
void ExamTab::Build() {
    const WaitCursor wait;  // every language's translation is made and run here
    if (strip_ == nullptr) {
        strip_ = new QWidget;
        strip_->setObjectName(QStringLiteral("examStrip"));
        auto* layout = new QHBoxLayout(strip_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        scroller_->setWidget(strip_);
    }
    auto* row = static_cast<QHBoxLayout*>(strip_->layout());
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    columns_.clear();
    for (tree::Language l : languages_.Order()) {
        auto* box = new QWidget(strip_);
        auto* stack = new ColumnLayout(box);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(2);
        Column c{l, new QLabel(box), new LanguageListing(box), new QLabel(box)};
        const QString name = Q(translate::LanguageTitle(l));
        c.title->setText(l == languages_.Own() ? QStringLiteral("%1 — язык программы").arg(name) : name);
        c.title->setObjectName(QStringLiteral("examTitle%1").arg(static_cast<int>(l)));
        QFont bold = font();
        bold.setBold(true);
        bold.setPixelSize(15);
        SetStoredFont(*c.title, bold);
        c.listing->setObjectName(QStringLiteral("examListing%1").arg(static_cast<int>(l)));
        SetStoredFont(*c.listing, CodeFont());
        const translate::Comparison& comparison = languages_.In(l);
        c.listing->SetLines(comparison.translation.Ok() ? comparison.translation.lines : std::vector<std::string>{}, name);
        c.listing->SetNotes(DifferenceNotes(comparison));
        c.note->setObjectName(QStringLiteral("examNote%1").arg(static_cast<int>(l)));
        c.note->setWordWrap(true);
        c.note->installEventFilter(this);
        c.note->setTextFormat(Qt::RichText);
        c.note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QFont small = font();
        small.setPixelSize(12);
        SetStoredFont(*c.note, small);
        c.note->setText(l == languages_.Own() ? QStringLiteral("Программа, как её написали.") : DifferenceSentence(comparison, name));
        connect(c.note, &QLabel::linkActivated, this, [this](const QString& link) {
            if (const auto step = StepOfLink(link.toStdString())) languages_.Form().tbTimeline->MoveTo(*step);
        });
        stack->addWidget(c.title);
        stack->addWidget(c.listing, 1);
        stack->addWidget(c.note);
        SetStoredFixedSize(*box, kColumnWidth, 0);
        row->addWidget(box);
        columns_.push_back(c);
    }
    row->addStretch();
    FitNotes();
    builtFor_ = languages_.Own();
    builtTrace_ = &languages_.Form().GetPlayer().GetTrace();
    PlayerChanged(languages_.Form().GetPlayer());
}

// Each sentence as high as its lines at its column's width, in its present type.
void ExamTab::FitNotes() {
    for (const Column& c : columns_) {
        const int width = c.note->parentWidget()->width();
        c.note->setFixedHeight(std::max(0, c.note->heightForWidth(width)));
    }
}

// The window's zoom gives the sentences a new type: measured again once the labels have taken it.
bool ExamTab::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FontChange && !fitting_) {
        fitting_ = true;
        QTimer::singleShot(0, this, [this] {
            fitting_ = false;
            FitNotes();
        });
    }
    return QWidget::eventFilter(watched, event);
}

// Another program brings its own translations; choosing a language changes nothing here.
void ExamTab::LanguageChanged(ProgramLanguages& languages) {
    if (builtTrace_ != &languages.Form().GetPlayer().GetTrace() || builtFor_ != languages.Own()) Build();
}

void ExamTab::PlayerChanged(const Player& player) {
    const Frame& frame = player.Shown();
    const bool lit = frame.step > 0 && frame.kind != FrameKind::Ended;
    for (const Column& c : columns_) {
        c.listing->SetStep(lit ? languages_.LineIn(c.language, frame.line) : 0, languages_.BlockIn(c.language, frame.block),
                           languages_.LineIn(c.language, player.NextLine()), frame.kind == FrameKind::Fault);
    }
}

ExamTab* ExamTabOf(DemonstrationForm& form) {
    ControlView* sheet = SheetOf(form);
    ProgramLanguages* languages = LanguagesOf(form);
    if (sheet == nullptr || languages == nullptr) return nullptr;
    QWidget& page = sheet->Widget();
    if (auto* tab = dynamic_cast<ExamTab*>(page.findChild<QWidget*>(QStringLiteral("ExamTab"), Qt::FindDirectChildrenOnly)))
        return tab;
    auto* tab = FillSheet<ExamTab>(*sheet, 4, *languages);
    tab->show();
    return tab;
}

void InstallExamTab(DemonstrationForm& form, ProgramLanguages&) {
    ControlView* sheet = SheetOf(form);
    if (sheet == nullptr) return;
    // Built when first shown: the five translations are made then.
    WhenFirstShown(sheet->Widget(), [&form] { ExamTabOf(form); });
}
