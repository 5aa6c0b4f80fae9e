// Each mirror listens to its component: enabled, caption and the step counter follow the demonstration's.
#include "run_buttons.h"

#include "control_views.h"
#include "demo_form.h"
#include "glyph_icon.h"
#include "guarded.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <stdexcept>

RunButtons::RunButtons(DemonstrationForm& form, QWidget* parent) : QWidget(parent), step_(form.lblStep) {
    setObjectName(QStringLiteral("runButtons"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    for (TBitBtn* button : {form.bbStart, form.bbNext, form.bbStop, form.bbAuto, form.bbPauseAuto, form.bbBack}) {
        auto* shown = new QPushButton(GlyphIcon(button->Glyph), QString::fromStdString(button->Caption()), this);
        shown->setObjectName(QString::fromStdString(button->Name()) + QStringLiteral("Here"));
        shown->setEnabled(button->Enabled());
        shown->setAutoDefault(false);
        // The same tooltip, keys named in it, as the demonstration's button.
        if (ControlView* view = ViewOf(*button)) shown->setToolTip(view->Widget().toolTip());
        connect(shown, &QPushButton::clicked, this, [this, button] { RunGuarded(window(), [button] { button->Click(); }); });
        row->addWidget(shown);
        button->AddListener(this);
        mirrors_.push_back({button, shown});
    }
    counter_ = new QLabel(QString::fromStdString(step_->Caption()), this);
    counter_->setObjectName(QStringLiteral("lblStepHere"));
    QFont bold = counter_->font();
    bold.setBold(true);
    counter_->setFont(bold);
    row->addSpacing(8);
    row->addWidget(counter_);
    step_->AddListener(this);
}

RunButtons::~RunButtons() {
    for (const Mirror& m : mirrors_) m.button->RemoveListener(this);
    step_->RemoveListener(this);
}

QPushButton& RunButtons::ButtonFor(const TBitBtn& button) const {
    for (const Mirror& m : mirrors_)
        if (m.button == &button) return *m.shown;
    throw std::out_of_range("no such run button");
}

void RunButtons::PropertyChanged(TComponent& sender, Prop prop) {
    if (&sender == step_) {
        if (prop == Prop::Caption) counter_->setText(QString::fromStdString(step_->Caption()));
        return;
    }
    for (const Mirror& m : mirrors_) {
        if (m.button != &sender) continue;
        if (prop == Prop::Enabled) m.shown->setEnabled(m.button->Enabled());
        if (prop == Prop::Caption) m.shown->setText(QString::fromStdString(m.button->Caption()));
    }
}
