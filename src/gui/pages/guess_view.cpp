// The guess entry sits over the memory cell the next step writes, with the cell's own font, until answered.
#include "guess_view.h"

#include "control_views.h"
#include "faces.h"
#include "guarded.h"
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
    mode_.SetQuestion(form.Program().question);
    Show();
}

void GuessView::Show() {
    const auto& question = mode_.Pending();
    SetStatus(QString::fromStdString(mode_.Status()));
    ControlView* cell = question ? ViewOf(*form_.CellControl(question->cell)) : nullptr;
    NumberEntry& entry = Entry();
    if (cell == nullptr) {
        const bool hadFocus = entry.hasFocus();
        entry.hide();
        if (hadFocus) ViewWidget(form_.bbNext->Enabled() ? *form_.bbNext : *form_.bbStart).setFocus();
        return;
    }
    PlaceOver(cell->Widget(), cell->Control());
    entry.AcceptValues(form_.Layout().Words(), question->value.type == ValueType::Boolean);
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
    const TypedAnswer typed = Entry().ParsedValue();
    if (typed.kind == TypedKind::Value) {
        mode_.Answer(typed.value);
    } else {
        SetStatus(typed.kind == TypedKind::Empty ? QStringLiteral("впишите число или нажмите Next")
                                                 : QString::fromStdString(typed.message));
    }
}

void GuessView::SetStatus(const QString& text) {
    if (status_->text() == text) return;
    status_->setText(text);
    QAccessibleEvent event(status_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

GuessView* InstallGuessMode(DemonstrationForm& form) {
    if (ViewOf(*form.bbNext) == nullptr) return nullptr;
    return new GuessView(form);
}
