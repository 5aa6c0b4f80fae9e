// The chooser on the task bar, the translated listing over the demonstration's own, and the copy tab's text, all
// following the chosen language; the languages themselves live as long as the window.
#include "language_chooser.h"

#include "control_views.h"
#include "faces.h"
#include "languages.h"
#include "language_listing.h"
#include "step_link.h"
#include "stored_layout.h"
#include "wait_cursor.h"
#include "zoomed_widgets.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPointer>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The first difference a translation reports that a run shows (a refusal has no step).
const translate::Difference* FirstRunDifference(const translate::Comparison& c) {
    const translate::Difference* first = nullptr;
    for (const auto& d : c.differences)
        if (d.kind != translate::Difference::Kind::Untranslated && (!first || d.step < first->step)) first = &d;
    return first;
}

// An entry of the list in its own type, with room above and below as a menu's entries have.
class RoomyDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        return {size.width() + option.fontMetrics.averageCharWidth(), size.height() + option.fontMetrics.height() / 2};
    }
};

}  // namespace

// The lines of a translation that differ, each with its sentence and the step where the runs part.
std::map<int, QString> DifferenceNotes(const translate::Comparison& c) {
    std::map<int, QString> notes;
    for (const auto& d : c.differences) {
        if (d.line <= 0) continue;
        QString& note = notes[d.line];
        if (!note.isEmpty()) note += u'\n';
        note += Q(d.text) + (d.step > 0 ? QStringLiteral(" (шаг %1)").arg(d.step) : QString());
    }
    return notes;
}

// One sentence a pupil reads under the listing: the first place the translation differs, its step a link; or why
// the program cannot be said in that language.
QString DifferenceSentence(const translate::Comparison& c, const QString& language) {
    if (!c.Ok()) return {};
    if (!c.translation.Ok() || c.translation.lines.empty()) {
        QString text = QStringLiteral("На язык «%1» эту программу не перевести:").arg(language);
        for (const auto& r : c.translation.refusals) text += QStringLiteral(" строка %1 — %2.").arg(r.pos.line).arg(Q(r.message));
        return text.toHtmlEscaped();
    }
    const translate::Difference* first = FirstRunDifference(c);
    if (first == nullptr) return QStringLiteral("Выполняется так же, как программа.");
    QString text = QStringLiteral("Строка %1: %2").arg(first->line).arg(Q(first->text).toHtmlEscaped());
    if (first->step > 0)
        text += QStringLiteral(" — с <a href=\"%1\">шага %2</a>").arg(Q(StepLink(first->step))).arg(first->step);
    return text;
}

// --- the chooser ----------------------------------------------------------------------------------------------

LanguageChooser::LanguageChooser(ProgramLanguages& languages, QWidget* parent) : QComboBox(parent), languages_(languages) {
    setObjectName(QStringLiteral("languageChooser"));
    setAccessibleName(QStringLiteral("Язык, на котором показана программа"));
    setToolTip(QStringLiteral("На каком языке показать программу: первым — язык самой программы"));
    setFocusPolicy(Qt::NoFocus);  // the run control keeps the keyboard, as the program commands do
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);  // the stored place decides its width
    setItemDelegate(new RoomyDelegate(this));  // a list whose entries keep their own type, as wide as they are
    Fill();
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (filling_) return;
        const WaitCursor wait;  // a long program is translated and run again
        languages_.Choose(LanguageAt(index));
    });
    languages_.AddListener(this);
}

LanguageChooser::~LanguageChooser() { languages_.RemoveListener(this); }

tree::Language LanguageChooser::LanguageAt(int index) const { return static_cast<tree::Language>(itemData(index).toInt()); }

void LanguageChooser::Fill() {
    filling_ = true;
    clear();
    for (tree::Language l : languages_.Order()) {
        addItem(Q(languages_.Title(l)), static_cast<int>(l));
        if (l == languages_.Own()) {
            QFont bold = font();
            bold.setBold(true);
            setItemData(count() - 1, bold, Qt::FontRole);
        }
        if (l == languages_.Chosen()) setCurrentIndex(count() - 1);
    }
    filling_ = false;
}

// Shown for every program but the built-in one, whose window stays as it always was.
void LanguageChooser::LanguageChanged(ProgramLanguages& languages) {
    Fill();
    setVisible(languages.Offered());
}

// The list is as wide as its longest entry, whatever the chooser's own width; its entries are measured in their own
// type (the program's language is bold).
void LanguageChooser::showPopup() {
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 2 * view()->frameWidth() + 2 * fontMetrics().averageCharWidth());
    QComboBox::showPopup();
}

void LanguageChooser::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = Q(translate::LanguageTitle(languages_.Chosen()));
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

namespace {

// --- the demonstration's listing in the chosen language -----------------------------------------------------------

// Laid over the line numbers, the arrow's gap and the code, with the sentence about the difference under the lines.
class TranslatedListing : public QWidget, private LanguageListener, private PlayerObserver {
public:
    TranslatedListing(ProgramLanguages& languages, QWidget* parent)
        : QWidget(parent), languages_(languages), listing_(new LanguageListing(this)), note_(new QLabel(this)) {
        setObjectName(QStringLiteral("translatedListing"));
        listing_->setObjectName(QStringLiteral("translatedLines"));
        note_->setObjectName(QStringLiteral("translationNote"));
        note_->setWordWrap(true);
        note_->setTextFormat(Qt::RichText);
        note_->setAutoFillBackground(true);
        QPalette pal = note_->palette();
        pal.setColor(QPalette::Window, QColor(0xFF, 0xF4, 0xE0));
        note_->setPalette(pal);
        note_->setContentsMargins(6, 4, 6, 4);
        connect(note_, &QLabel::linkActivated, this, [this](const QString& link) {
            if (const auto step = StepOfLink(link.toStdString())) languages_.Form().tbTimeline->MoveTo(*step);
        });
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(listing_, 1);
        column->addWidget(note_);
        note_->installEventFilter(this);
        languages_.AddListener(this);
        languages_.Form().GetPlayer().AddObserver(this);
        Place();
        LanguageChanged(languages_);
    }
    ~TranslatedListing() override {
        languages_.RemoveListener(this);
        languages_.Form().GetPlayer().RemoveObserver(this);
    }

    LanguageListing& Listing() const { return *listing_; }
    QLabel& Note() const { return *note_; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        FitNote();
    }
    // The sentence's type grows with the window's zoom after this widget has taken its new size: measured again once
    // the label has taken its new type.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == note_ && event->type() == QEvent::FontChange) QTimer::singleShot(0, this, [this] { FitNote(); });
        return QWidget::eventFilter(watched, event);
    }

private:
    // The sentence wraps to as many lines as it needs at the listing's width.
    void FitNote() {
        if (note_->isHidden()) return;
        note_->setFixedHeight(std::max(0, note_->heightForWidth(std::max(1, width()))));
    }

    // Over the stored listing: the numbers' panel to the code's right edge.
    void Place() {
        DemonstrationForm& form = languages_.Form();
        const TRect a = form.NPanel->Bounds(), b = form.CodePanel->Bounds();
        const int left = std::min(a.Left, b.Left), top = std::min(a.Top, b.Top);
        const int right = std::max(a.Left + a.Width, b.Left + b.Width), bottom = std::max(a.Top + a.Height, b.Top + b.Height);
        SetStoredPlace(*this, form.NPanel->Parent(), {left, top, right - left, bottom - top});
        TFont font = form.CodePanel->Font();
        font.Height = HeightForPoints(16);
        font.Bold = true;
        SetStoredFont(*listing_, ToQFont(font));
        TFont small = form.Font();
        small.Height = HeightForPoints(10);
        SetStoredFont(*note_, ToQFont(small));
    }

    // The stored listing's own views under this one are hidden while it shows, so nothing reads them through it.
    void CoverListing(bool cover) {
        for (const QPointer<QWidget>& w : covered_)
            if (w) w->setVisible(true);
        covered_.clear();
        if (!cover || parentWidget() == nullptr) return;
        for (QWidget* w : parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w == this || !w->isVisibleTo(parentWidget()) || !geometry().intersects(w->geometry())) continue;
            w->setVisible(false);
            covered_.push_back(w);
        }
    }

    void LanguageChanged(ProgramLanguages& languages) override {
        const tree::Language chosen = languages.Chosen();
        setVisible(chosen != languages.Own());
        CoverListing(chosen != languages.Own());
        if (chosen == languages.Own()) return;
        const translate::Comparison& c = languages.In(chosen);
        const QString title = Q(translate::LanguageTitle(chosen));
        listing_->SetLines(c.translation.Ok() ? c.translation.lines : std::vector<std::string>{}, title);
        listing_->SetNotes(DifferenceNotes(c));
        note_->setText(DifferenceSentence(c, title));
        note_->setVisible(!note_->text().isEmpty() && note_->text() != QStringLiteral("Выполняется так же, как программа."));
        FitNote();
        raise();
        PlayerChanged(languages.Form().GetPlayer());
    }

    void PlayerChanged(const Player& player) override {
        if (!isVisible()) return;
        const tree::Language chosen = languages_.Chosen();
        const Frame& frame = player.Shown();
        const bool lit = frame.step > 0 && frame.kind != FrameKind::Ended;
        listing_->SetStep(lit ? languages_.LineIn(chosen, frame.line) : 0, languages_.BlockIn(chosen, frame.block),
                          languages_.LineIn(chosen, player.NextLine()), frame.kind == FrameKind::Fault);
    }

    ProgramLanguages& languages_;
    LanguageListing* listing_;
    QLabel* note_;
    std::vector<QPointer<QWidget>> covered_;
};

// The copy tab holds the chosen language's text: copying or saving it gives that language.
class CopiedText : public QObject, private LanguageListener {
public:
    CopiedText(ProgramLanguages& languages, QObject* parent) : QObject(parent), languages_(languages) { languages_.AddListener(this); }
    ~CopiedText() override { languages_.RemoveListener(this); }

private:
    void LanguageChanged(ProgramLanguages& languages) override {
        DemonstrationForm& form = languages.Form();
        const tree::Language chosen = languages.Chosen();
        if (chosen == languages.Own()) {
            form.Memo1->Lines.Assign(form.ProgramToCopy());
            return;
        }
        const translate::Comparison& c = languages.In(chosen);
        if (c.translation.Ok() && !c.translation.lines.empty()) {
            form.Memo1->Lines.Assign(c.translation.lines);
            return;
        }
        std::vector<std::string> why{"Перевод на язык «" + translate::LanguageTitle(chosen) + "» не получился:"};
        for (const auto& r : c.translation.refusals) why.push_back("строка " + std::to_string(r.pos.line) + ": " + r.message);
        form.Memo1->Lines.Assign(why);
    }
    ProgramLanguages& languages_;
};

// Owns the window's languages, made before the pages that name cells by them. Its children listen to them, so
// they go first, while the languages still stand.
class LanguagesHolder : public QObject {
public:
    LanguagesHolder(DemonstrationForm& form, QObject* parent) : QObject(parent), languages(form) {}
    ~LanguagesHolder() override { qDeleteAll(findChildren<QObject*>(Qt::FindDirectChildrenOnly)); }
    ProgramLanguages languages;
};

// The chooser and the translated listing, made with the first program that offers other languages: the built-in
// program's window, which offers none, opens without them.
class LanguageWidgets : public QObject, private LanguageListener {
public:
    LanguageWidgets(ProgramLanguages& languages, QObject* parent) : QObject(parent), languages_(languages) {
        languages_.AddListener(this);
        LanguageChanged(languages_);
    }
    ~LanguageWidgets() override { languages_.RemoveListener(this); }

private:
    void LanguageChanged(ProgramLanguages& languages) override {
        if (!languages.Offered()) return;
        languages_.RemoveListener(this);  // made once; the widgets follow the languages from now on
        DemonstrationForm& form = languages.Form();
        if (ControlView* bar = ViewOf(*form.TaskPanel)) {
            auto* chooser = new LanguageChooser(languages, &bar->Widget());
            SetStoredPlace(*chooser, form.TaskPanel, TaskBarPlacesOf(*form.TaskPanel, true).language);
            chooser->setVisible(true);
        }
        if (ControlView* listing = ViewOf(*form.NPanel->Parent())) {
            new TranslatedListing(languages, &listing->Widget());  // shows itself when another language is chosen
        }
    }
    ProgramLanguages& languages_;
};

}  // namespace

void InstallLanguages(DemonstrationForm& form, QWidget& window) {
    auto* holder = new LanguagesHolder(form, &window);
    holder->setObjectName(QStringLiteral("languages"));
    new CopiedText(holder->languages, holder);
    new LanguageWidgets(holder->languages, holder);
}

LanguageChooser* LanguageChooserOf(const QWidget& window) {
    return dynamic_cast<LanguageChooser*>(window.findChild<QWidget*>(QStringLiteral("languageChooser")));
}

LanguageListing* TranslatedListingOf(const QWidget& window) {
    auto* overlay = dynamic_cast<TranslatedListing*>(window.findChild<QWidget*>(QStringLiteral("translatedListing")));
    return overlay != nullptr ? &overlay->Listing() : nullptr;
}

QLabel* TranslationNoteOf(const QWidget& window) {
    auto* overlay = dynamic_cast<TranslatedListing*>(window.findChild<QWidget*>(QStringLiteral("translatedListing")));
    return overlay != nullptr ? &overlay->Note() : nullptr;
}
