// The guess entry sits over the memory cell the next step writes, with the cell's own font, until answered.
#include "guess_view.h"

#include "control_views.h"
#include "demo_form.h"
#include "guarded.h"
#include "number_entry.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>

namespace {
QWidget& ViewWidget(const TComponent& c) { return ViewOf(c)->Widget(); }
}  // namespace

GuessView::GuessView(TForm1& form)
    : QObject(&ViewWidget(*form.bbNext)), form_(form), mode_(form.GetPlayer()) {
    QWidget& bar = *ViewWidget(*form.bbNext).parentWidget();
    toggle_ = new QCheckBox(QStringLiteral("Угадай по шагам"), &bar);
    toggle_->setObjectName(QStringLiteral("cbGuess"));
    toggle_->setToolTip(QStringLiteral("Перед шагом, который записывает элемент массива, впишите его новое значение "
                                       "и нажмите Enter (Next — показать без ответа)"));
    toggle_->setGeometry(865, 1, 180, 22);
    toggle_->show();
    QWidget::setTabOrder(&ViewWidget(*form.tbTimeline), toggle_);
    connect(toggle_, &QCheckBox::toggled, this, [this](bool on) { RunGuarded(toggle_->window(), [this, on] { mode_.SetOn(on); }); });

    QWidget& task = ViewWidget(form.Component<TPanel>("Panel7"));
    status_ = new QLabel(&task);
    status_->setObjectName(QStringLiteral("lblGuess"));
    status_->setGeometry(700, 1, task.width() - 706, task.height() - 2);
    status_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = status_->font();
    bold.setBold(true);
    status_->setFont(bold);
    status_->show();

    entry_ = new NumberEntry(ViewWidget(*form.z_i).parentWidget());
    entry_->setObjectName(QStringLiteral("edGuess"));
    entry_->setAlignment(Qt::AlignCenter);
    entry_->setAccessibleDescription(QStringLiteral("Впишите значение, которое запишет шаг, и нажмите Enter"));
    entry_->OnMessage = [this](const QString& message) { if (!message.isEmpty()) SetStatus(message); };
    entry_->OnEnter = [this] { RunGuarded(entry_->window(), [this] { Enter(); }); };
    entry_->hide();

    mode_.OnChange = [this] { Show(); };
}

void GuessView::Show() {
    const auto& question = mode_.Pending();
    SetStatus(QString::fromStdString(mode_.Status()));
    // The window shows cells 0..kArraySize; a question about another keeps no entry, and Next shows the step.
    const bool shown = question && question->cell >= 0 && question->cell <= kArraySize;
    if (!shown) {
        const bool hadFocus = entry_->hasFocus();
        entry_->hide();
        if (hadFocus) ViewWidget(form_.bbNext->Enabled() ? *form_.bbNext : *form_.bbStart).setFocus();
        return;
    }
    QWidget& cell = ViewWidget(*form_.CellControl(question->cell));
    entry_->setParent(cell.parentWidget());
    entry_->setGeometry(cell.geometry());
    entry_->setFont(cell.font());
    entry_->setAccessibleName(QString::fromStdString(form_.GetPlayer().GetTrace().Layout().CellName(question->cell)));
    entry_->clear();
    entry_->raise();
    entry_->show();
    entry_->setFocus();
}

void GuessView::Enter() {
    const ::Entry e = entry_->Parsed();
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

GuessView* InstallGuessMode(TForm1& form) {
    if (ViewOf(*form.bbNext) == nullptr) return nullptr;
    return new GuessView(form);
}
