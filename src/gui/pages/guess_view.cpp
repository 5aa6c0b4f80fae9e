// The guess entry sits over the memory cell the next step writes, with the cell's own font, until answered.
#include "guess_view.h"

#include "control_views.h"
#include "faces.h"
#include "exercise_settings.h"
#include "guarded.h"
#include "listing_clicks.h"
#include "next_line_marker.h"
#include "number_entry.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>

namespace {
QWidget& ViewWidget(const TComponent& c) { return ViewOf(c)->Widget(); }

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
    PlaceOnForm(*toggle_, {865, 1, 180, 22}, toggle_->font());
    toggle_->show();
    QWidget::setTabOrder(&ViewWidget(*form.tbTimeline), toggle_);
    connect(toggle_, &QCheckBox::toggled, this, [this](bool on) { RunGuarded(toggle_->window(), [this, on] { mode_.SetOn(on); }); });
    lines_ = new QCheckBox(QStringLiteral("и строки"), &bar);
    lines_->setObjectName(QStringLiteral("cbGuessLines"));
    lines_->setToolTip(QStringLiteral("Перед каждым шагом спрашивать, какая строка выполнится: щёлкните её в тексте программы"));
    PlaceOnForm(*lines_, {978, 1, 72, 22}, lines_->font());
    lines_->setVisible(false);  // offered once guessing is on
    lines_->raise();
    connect(toggle_, &QCheckBox::toggled, lines_, &QWidget::setVisible);
    QWidget::setTabOrder(toggle_, lines_);
    mode_.SetAskNextLine(LoadGuessAsksLines());
    lines_->setChecked(mode_.AsksNextLine());
    connect(lines_, &QCheckBox::toggled, this, [this](bool on) {
        RunGuarded(lines_->window(), [this, on] {
            mode_.SetAskNextLine(on);
            SaveGuessAsksLines(on);
        });
    });
    clicks_ = new ListingClicks(form_, this);

    QWidget& task = ViewWidget(*form.TaskPanel);
    status_ = new QLabel(&task);
    status_->setObjectName(QStringLiteral("lblGuess"));
    status_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont bold = status_->font();
    bold.setBold(true);
    // At the left end of the task bar: the question is centred, the program commands take the right end.
    const TRect& taskBar = form.TaskPanel->Bounds();
    PlaceOnForm(*status_, {6, 1, 300, taskBar.Height - 2}, bold);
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
    entry_->setAccessibleDescription(QStringLiteral("Впишите значение, которое запишет шаг, и нажмите Enter"));
    entry_->OnMessage = [this](const QString& message) { if (!message.isEmpty()) SetStatus(message); };
    entry_->OnEnter = [this] { RunGuarded(entry_->window(), [this] { Enter(); }); };
    entry_->hide();
    return *entry_;
}

void GuessView::ProgramChanged(DemonstrationForm& form) {
    classifier_.reset();
    mode_.SetQuestion(form.Program().question);
    Show();
}

void GuessView::Show() {
    const auto& question = mode_.Pending();
    QString status = QString::fromStdString(mode_.Status());
    // The next line is asked: the arrow would tell it, and a click on the listing answers.
    const bool lineAsked = mode_.PendingLine().has_value();
    SetNextLineHidden(form_, lineAsked);
    if (lineAsked) {
        clicks_->Arm([this](int line) { AnswerLine(line); });
        status += status.isEmpty() ? QStringLiteral("Какая строка выполнится? Щёлкните её") : QStringLiteral(". Какая строка дальше?");
    } else {
        clicks_->Disarm();
    }
    SetStatus(status);
    ControlView* cell = question ? ViewOf(*form_.CellControl(question->cell)) : nullptr;
    NumberEntry& entry = Entry();
    if (cell == nullptr) {
        const bool hadFocus = entry.hasFocus();
        entry.hide();
        if (hadFocus) ViewWidget(form_.bbNext->Enabled() ? *form_.bbNext : *form_.bbStart).setFocus();
        return;
    }
    PlaceOver(cell->Widget(), cell->Control());
    entry.setAccessibleName(QString::fromStdString(form_.Layout().CellName(question->cell)));
    entry.clear();
    entry.show();
    entry.setFocus();
}

// On the cell's own parent, so the entry scrolls with it; the panel first scrolls the cell into view.
void GuessView::PlaceOver(QWidget& cell, const TControl& control) {
    NumberEntry& entry = Entry();
    if (entry.parentWidget() != cell.parentWidget()) entry.setParent(cell.parentWidget());
    PlaceOnForm(entry, control.Bounds(), ToQFont(control.Font()));
    entry.raise();
    if (QScrollArea* area = ScrollAreaOf(cell)) area->ensureWidgetVisible(&cell, 0, 0);
}

void GuessView::Enter() {
    const ::Entry e = Entry().Parsed();
    if (e.kind == EntryKind::Number) {
        mode_.Answer(e.value);
    } else {
        SetStatus(e.kind == EntryKind::Empty ? QStringLiteral("впишите число или нажмите Next")
                                             : QString::fromStdString(e.message));
    }
}

void GuessView::SetStatus(const QString& text) {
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
