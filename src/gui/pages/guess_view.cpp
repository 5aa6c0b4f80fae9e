// The guess entry sits over the memory cell the next step writes, with the cell's own font, until answered; then a tick
// or a cross at the cell's corner says how the guess went.
#include "guess_view.h"

#include "control_views.h"
#include "eliding_label.h"
#include "exercise_settings.h"
#include "faces.h"
#include "guarded.h"
#include "listing_clicks.h"
#include "next_line_marker.h"
#include "number_entry.h"
#include "program_languages.h"
#include "stored_layout.h"
#include "zoomed_widgets.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>

namespace {
// Above the caption at the bar's right end, clear of the counter and the slider.
constexpr TRect kTogglePlace{865, 1, 180, 22};
constexpr int kArrowSide = 18;
constexpr int kArrowGap = 2;

QWidget& ViewWidget(const TComponent& c) { return ViewOf(c)->Widget(); }

// A tick in a green disc or a cross in a red one: told apart by their shape as well as their colour.
class VerdictMark : public QWidget {
public:
    explicit VerdictMark(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("guessMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void SetRight(bool right) {
        right_ = right;
        setAccessibleName(right ? QStringLiteral("верно") : QStringLiteral("неверно"));
        update();
    }
    bool Right() const { return right_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal line = std::max(1.0, r.width() / 7.0);
        p.setPen(QPen(Qt::white, std::max(1.0, line / 2)));
        p.setBrush(right_ ? kRightFill : kWrongFill);
        p.drawEllipse(r);
        p.setPen(QPen(Qt::white, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = r.center();
        const qreal u = r.width() / 4.0;
        if (right_) {
            const QPointF tick[] = {{c.x() - u * 1.1, c.y()}, {c.x() - u * 0.25, c.y() + u * 0.9}, {c.x() + u * 1.2, c.y() - u * 0.9}};
            p.drawPolyline(tick, 3);
        } else {
            p.drawLine(QPointF(c.x() - u, c.y() - u), QPointF(c.x() + u, c.y() + u));
            p.drawLine(QPointF(c.x() - u, c.y() + u), QPointF(c.x() + u, c.y() - u));
        }
    }

private:
    static inline const QColor kRightFill{0x1B, 0x6E, 0x20};  // white on it: over 6:1
    static inline const QColor kWrongFill{0xB0, 0x1C, 0x1C};  // white on it: over 6:1
    bool right_ = true;
};

// The mark straddles the cell's top right corner, a quarter of it outside: clear of the digits, which are centred.

// The scroll area a widget lies in, if any.
QScrollArea* ScrollAreaOf(QWidget& widget) {
    for (QWidget* w = widget.parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w)) return area;
    }
    return nullptr;
}
}  // namespace

GuessView::GuessView(DemonstrationForm& form)
    : QObject(&ViewWidget(*form.bbNext)), form_(form), mode_(form.GetPlayer()) {
    QWidget& bar = ViewWidget(*form.ButtonBar);
    toggle_ = new QCheckBox(QStringLiteral("Угадай по шагам"), &bar);
    toggle_->setObjectName(QStringLiteral("cbGuess"));
    toggle_->setToolTip(QStringLiteral("Перед шагом, который записывает элемент массива (или переменную, о которой "
                                       "спрашивает задание), впишите новое значение и нажмите Enter (Next — показать "
                                       "без ответа)"));
    toggle_->show();
    QWidget::setTabOrder(&ViewWidget(*form.tbTimeline), toggle_);
    connect(toggle_, &QCheckBox::toggled, this, [this](bool on) { RunGuarded(toggle_->window(), [this, on] { mode_.SetOn(on); }); });
    // How to guess: the next line too, in the menu of a small arrow right after the toggle's words.
    lines_ = new QToolButton(&bar);
    lines_->setObjectName(QStringLiteral("tbGuessHow"));
    lines_->setArrowType(Qt::DownArrow);
    lines_->setAutoRaise(true);
    lines_->setPopupMode(QToolButton::InstantPopup);
    lines_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));  // the arrow says it
    lines_->setAccessibleName(QStringLiteral("Как угадывать"));
    lines_->setToolTip(QStringLiteral("Как угадывать: можно спрашивать и строку, которая выполнится"));
    auto* how = new QMenu(lines_);
    linesAction_ = how->addAction(QStringLiteral("Спрашивать и строку, которая выполнится (щёлкнуть её в тексте программы)"));
    linesAction_->setCheckable(true);
    lines_->setMenu(how);
    // The toggle as wide as its words (the window is not zoomed yet), the arrow after them.
    TRect toggle = kTogglePlace;
    toggle.Width = std::min(kTogglePlace.Width - kArrowSide - kArrowGap, toggle_->sizeHint().width());
    SetStoredPlace(*toggle_, form.ButtonBar, toggle);
    SetStoredPlace(*lines_, form.ButtonBar,
                   {toggle.Left + toggle.Width + kArrowGap, toggle.Top + (toggle.Height - kArrowSide) / 2, kArrowSide, kArrowSide});
    lines_->setVisible(false);  // offered once guessing is on
    connect(toggle_, &QCheckBox::toggled, lines_, &QWidget::setVisible);
    QWidget::setTabOrder(toggle_, lines_);
    mode_.SetAskNextLine(LoadGuessAsksLines());
    linesAction_->setChecked(mode_.AsksNextLine());
    connect(linesAction_, &QAction::toggled, this, [this](bool on) {
        RunGuarded(lines_->window(), [this, on] {
            mode_.SetAskNextLine(on);
            SaveGuessAsksLines(on);
        });
    });
    clicks_ = new ListingClicks(form_, this);

    // The verdicts on the task bar's left end.
    QWidget& task = ViewWidget(*form.TaskPanel);
    status_ = new ElidingLabel(&task);
    status_->setObjectName(QStringLiteral("lblGuess"));
    PlaceStatus();
    status_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont bold = ToQFont(form.TaskPanel->Font());
    bold.setBold(true);
    SetStoredFont(*status_, bold);
    status_->show();

    mode_.SetQuestion(form_.Program().question);
    mode_.OnChange = [this] { Show(); };
    form_.AddProgramListener(this);
}

GuessView::~GuessView() { form_.RemoveProgramListener(this); }

NumberEntry& GuessView::Entry() {
    if (entry_ != nullptr) return *entry_;
    entry_ = new NumberEntry(&ViewWidget(*form_.MemoryPanel));
    entry_->setObjectName(QStringLiteral("edGuess"));
    entry_->setAlignment(Qt::AlignCenter);
    entry_->setPlaceholderText(QStringLiteral("?"));
    entry_->setToolTip(QStringLiteral("Впишите значение, которое запишет шаг, и нажмите Enter; Next — показать шаг без ответа"));
    entry_->setAccessibleDescription(QStringLiteral("Впишите значение, которое запишет шаг, и нажмите Enter"));
    entry_->OnMessage = [this](const QString& message) { if (!message.isEmpty()) SetStatus(message); };
    entry_->OnEnter = [this] { RunGuarded(entry_->window(), [this] { Enter(); }); };
    entry_->hide();
    return *entry_;
}

// The verdicts keep the task bar's left end, after the language chooser where the window offers one.
void GuessView::PlaceStatus() {
    SetStoredPlace(*status_, form_.TaskPanel, TaskBarPlacesOf(*form_.TaskPanel, LanguagesOffered(form_.Program())).status);
}

void GuessView::ProgramChanged(DemonstrationForm& form) {
    PlaceStatus();
    classifier_.reset();
    mode_.SetQuestion(form.Program().question);
    Show();
}

void GuessView::Show() {
    const auto& question = mode_.Pending();
    if (mode_.FirstQuestion()) {
        SetStatus(QStringLiteral("Впишите значение %1 и нажмите Enter")
                      .arg(QString::fromStdString(form_.Layout().CellName(question->cell))));
    } else {
        QString status = QString::fromStdString(mode_.Status());
        // The next line is asked: the arrow would tell it, and a click on the listing answers.
        if (mode_.PendingLine())
            status += status.isEmpty() ? QStringLiteral("Какая строка выполнится? Щёлкните её") : QStringLiteral(". Какая строка дальше?");
        SetStatus(status);
    }
    const bool lineAsked = mode_.PendingLine().has_value();
    SetNextLineHidden(form_, lineAsked);
    if (lineAsked) {
        clicks_->Arm([this](int line) { AnswerLine(line); });
    } else {
        clicks_->Disarm();
    }
    ShowMark();
    ControlView* cell = question ? ViewOf(*form_.CellControl(question->cell)) : nullptr;
    NumberEntry& entry = Entry();
    if (cell == nullptr) {
        const bool hadFocus = entry.hasFocus();
        entry.hide();
        if (hadFocus) ViewWidget(form_.bbNext->Enabled() ? *form_.bbNext : *form_.bbStart).setFocus();
        return;
    }
    PlaceOver(cell->Control(), cell->Widget());
    entry.AcceptValues(form_.Layout().Words(), question->value.type == ValueType::Boolean);
    entry.setAccessibleName(QString::fromStdString(form_.Layout().CellName(question->cell)));
    entry.clear();
    entry.show();
    entry.setFocus();
}

// On the cell's own parent, in the cell's place and type, so the entry scrolls and zooms with it; the panel first
// scrolls the cell into view.
void GuessView::PlaceOver(const TControl& control, QWidget& cell) {
    NumberEntry& entry = Entry();
    if (entry.parentWidget() != cell.parentWidget()) entry.setParent(cell.parentWidget());
    SetStoredPlace(entry, control.Parent(), control.Bounds());
    SetStoredFont(entry, ToQFont(control.Font()));
    entry.raise();
    if (QScrollArea* area = ScrollAreaOf(cell)) area->ensureWidgetVisible(&cell, 0, 0);
}

void GuessView::ShowMark() {
    const std::optional<GuessVerdict> verdict = mode_.ShownVerdict();
    ControlView* cell = verdict && verdict->outcome != GuessOutcome::GivenUp ? ViewOf(*form_.CellControl(verdict->cell)) : nullptr;
    if (cell == nullptr) {
        if (mark_ != nullptr) mark_->hide();
        return;
    }
    if (mark_ == nullptr || mark_->parentWidget() != cell->Widget().parentWidget()) {
        delete mark_;
        mark_ = new VerdictMark(cell->Widget().parentWidget());
    }
    static_cast<VerdictMark*>(mark_.data())->SetRight(verdict->outcome == GuessOutcome::Right);
    SetStoredPlace(*mark_, cell->Control().Parent(), GuessMarkPlace(cell->Control().Bounds()));
    mark_->raise();
    mark_->show();
}

QWidget* GuessView::Mark() const { return mark_; }

void GuessView::Enter() {
    const TypedAnswer typed = Entry().ParsedValue();
    if (typed.kind == TypedKind::Value) {
        mode_.Answer(typed.value);
    } else {
        SetStatus(typed.kind == TypedKind::Empty ? QStringLiteral("Впишите число или нажмите Next")
                                                 : QString::fromStdString(typed.message));
    }
}

// A line of its own on the bar: it starts with a capital, whatever the message it shows.
void GuessView::SetStatus(const QString& message) {
    QString text = message;
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    if (status_->text() == text) return;
    status_->setText(text);
    QAccessibleEvent event(status_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void GuessView::SetHeld(bool held) {
    if (held == held_) return;
    held_ = held;
    if (held) {
        onBeforeHold_ = toggle_->isChecked();
        toggle_->setChecked(false);
    }
    toggle_->setEnabled(!held);
    lines_->setEnabled(!held);
    if (!held && onBeforeHold_) toggle_->setChecked(true);
}

const MistakeClassifier& GuessView::Classifier() {
    const auto trace = form_.GetPlayer().SharedTrace();
    if (classifier_ == nullptr || &classifier_->GetTrace() != trace.get()) classifier_ = std::make_unique<MistakeClassifier>(trace);
    return *classifier_;
}

// A wrong line is named by its kind when the run shows one ("не та ветвь"), after the mode has counted it.
void GuessView::AnswerLine(int line) {
    const auto step = mode_.PendingLine();
    if (!step) return;
    QString sentence;
    if (form_.GetPlayer().GetTrace().LineAt(*step) != line) {
        const Mistake mistake = Classifier().ForLine(*step, line);
        if (mistake.kind != MistakeKind::Unknown) sentence = QString::fromStdString(mistake.Text());
    }
    mode_.AnswerLine(line);
    if (sentence.isEmpty()) return;
    sentence[0] = sentence[0].toLower();
    SetStatus(QStringLiteral("Строка %1 — %2").arg(line).arg(sentence));
}

GuessView* GuessViewOf(DemonstrationForm& form) {
    ControlView* next = ViewOf(*form.bbNext);
    return next == nullptr ? nullptr : next->Widget().findChild<GuessView*>(QString(), Qt::FindDirectChildrenOnly);
}

GuessView* InstallGuessMode(DemonstrationForm& form) {
    if (ViewOf(*form.bbNext) == nullptr) return nullptr;
    return new GuessView(form);
}
