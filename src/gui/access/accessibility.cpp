// Accessible names, values and marks for cells and listing lines, read live from the components.
#include "accessibility.h"

#include "cell_history.h"
#include "control_views.h"

#include <QAccessibleWidget>
#include <algorithm>

namespace {

QString Trimmed(const std::string& s) { return QString::fromStdString(s).trimmed(); }

bool Contains(const auto& controls, const TControl& control) {
    return std::find(controls.begin(), controls.end(), &control) != controls.end();
}

QString CellNameOf(const DemonstrationForm& form, const TControl& cell) {
    return QString::fromStdString(form.GetPlayer().GetTrace().Layout().CellName(form.CellOf(cell)));
}

// The cell's mark in words, from what the shown step did, so it never rests on colour alone.
QString MarkOf(const DemonstrationForm& form, const TControl& cell) {
    switch (form.Shown().marks.at(static_cast<std::size_t>(form.CellOf(cell)))) {
    case Mark::Written: return QStringLiteral("записано");
    case Mark::Read: return QStringLiteral("прочитано");
    case Mark::Idle: break;
    }
    return QStringLiteral("не используется");
}

AccessibleTexts LineTexts(const DemonstrationForm& form, const TControl& line) {
    const auto& lines = form.CodeLines();
    const auto number = std::find(lines.begin(), lines.end(), &line) - lines.begin() + 1;
    const QString code = Trimmed(line.Caption());
    QString name = QStringLiteral("Строка %1: %2").arg(number).arg(code);
    const Frame& shown = form.Shown();
    if (shown.line == number) {
        name += shown.kind == FrameKind::Fault ? QStringLiteral(" — ошибка") : QStringLiteral(" — выполняется");
    }
    return {name, code, {}, {}};
}

const DemonstrationForm* FormOf(const QWidget& widget) { return FormShownBy(*widget.window()); }

// Texts read from the component at each call, so they are never stale.
class ControlAccessible : public QAccessibleWidget {
public:
    ControlAccessible(QWidget* widget, const TControl& control) : QAccessibleWidget(widget), control_(control) {}

    QAccessible::Role role() const override {
        switch (Kind()) {
        case AccessibleKind::Cell:
        case AccessibleKind::Line:
        case AccessibleKind::Label: return QAccessible::StaticText;
        case AccessibleKind::Container: return QAccessible::Pane;
        case AccessibleKind::Window: return QAccessible::Window;  // Qt's default would make it a filler
        case AccessibleKind::Other: break;
        }
        return QAccessibleWidget::role();
    }

    QString text(QAccessible::Text t) const override {
        const AccessibleKind kind = Kind();
        if (kind == AccessibleKind::Other || kind == AccessibleKind::Window) return QAccessibleWidget::text(t);
        const AccessibleTexts texts = TextsOf(*FormOf(*widget()), control_);
        switch (t) {
        case QAccessible::Name: return texts.name;
        case QAccessible::Value: return texts.value;
        case QAccessible::Description: return texts.description;
        case QAccessible::Help: return texts.help;
        default: return QAccessibleWidget::text(t);
        }
    }

private:
    // Other when the widget has left its window: then Qt's own answers serve.
    AccessibleKind Kind() const {
        const DemonstrationForm* form = FormOf(*widget());
        return form != nullptr ? KindOf(*form, control_) : AccessibleKind::Other;
    }
    const TControl& control_;
};

// The control a widget shows, found through the components: each knows its view from the first line of the
// view's constructor, so this works even while Qt asks for an interface in the middle of building the view.
const TControl* ControlShownBy(const DemonstrationForm& form, const QWidget& window, const QWidget& widget) {
    if (&widget == &window) return &form;
    for (const auto& component : form.Components()) {
        const ControlView* view = ViewOf(*component);
        if (view != nullptr && &view->Widget() == &widget) return &view->Control();
    }
    return nullptr;
}

QAccessibleInterface* ViewInterface(const QString&, QObject* object) {
    if (!object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    const DemonstrationForm* form = FormOf(*widget);
    const TControl* control = form != nullptr ? ControlShownBy(*form, *widget->window(), *widget) : nullptr;
    if (control == nullptr || KindOf(*form, *control) == AccessibleKind::Other) return nullptr;
    return new ControlAccessible(widget, *control);
}

void Send(QWidget& widget, QAccessible::Event type) {
    QAccessibleEvent event(&widget, type);
    QAccessible::updateAccessibility(&event);
}

void SendValue(QWidget& widget, const QString& value) {
    QAccessibleValueChangeEvent event(&widget, value);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

AccessibleKind KindOf(const DemonstrationForm& form, const TControl& control) {
    if (&control == &form) return AccessibleKind::Window;
    if (form.CellOf(control) >= 0) return AccessibleKind::Cell;
    if (Contains(form.CodeLines(), control)) return AccessibleKind::Line;
    if (dynamic_cast<const TLabel*>(&control) != nullptr) return AccessibleKind::Label;
    if (dynamic_cast<const TPanel*>(&control) != nullptr) return AccessibleKind::Container;
    return AccessibleKind::Other;
}

AccessibleTexts TextsOf(const DemonstrationForm& form, const TControl& control) {
    switch (KindOf(form, control)) {
    case AccessibleKind::Cell: {
        // The whole value, though the cell may show a long number elided.
        const int cell = form.CellOf(control);
        if (form.Shown().values.at(static_cast<std::size_t>(cell)).absent) {
            const QString absent = QString::fromStdString(AbsentText(form.Layout(), cell));
            return {CellNameOf(form, control) + QStringLiteral(": ") + absent, {}, MarkOf(form, control), {}};
        }
        const QString value = QString::fromStdString(form.CellText(cell));
        return {CellNameOf(form, control) + QStringLiteral(" = ") + value, value, MarkOf(form, control),
                QString::fromStdString(control.Hint())};
    }
    case AccessibleKind::Line: return LineTexts(form, control);
    case AccessibleKind::Label: return {Trimmed(control.Caption()), {}, {}, {}};
    case AccessibleKind::Window:
    case AccessibleKind::Container:
    case AccessibleKind::Other: break;
    }
    return {};
}

Accessibility::Accessibility(DemonstrationForm& form, QWidget& window) : QObject(&window), form_(form) {
    static const bool installed = (QAccessible::installFactory(ViewInterface), true);
    (void)installed;
    ListenToControls();
    form_.AddProgramListener(this);
}

Accessibility::~Accessibility() {
    form_.RemoveProgramListener(this);
    for (const auto& component : form_.Components()) component->RemoveListener(this);
}

void Accessibility::ListenToControls() {
    for (const auto& component : form_.Components())
        if (dynamic_cast<TControl*>(component.get()) != nullptr) component->AddListener(this);
}

void Accessibility::ProgramChanged(DemonstrationForm&) { ListenToControls(); }

// Not gated on QAccessible::isActive(): Qt drops the event itself when no reader listens.
void Accessibility::PropertyChanged(TComponent& sender, Prop prop) {
    if (prop != Prop::Caption && prop != Prop::Color) return;
    const auto& control = static_cast<const TControl&>(sender);
    ControlView* view = ViewOf(control);
    if (view == nullptr) return;
    QWidget& widget = view->Widget();
    const bool caption = prop == Prop::Caption;
    switch (KindOf(form_, control)) {
    case AccessibleKind::Cell:
        // The caption is the value; the colour is the mark, told in the description.
        Send(widget, caption ? QAccessible::NameChanged : QAccessible::DescriptionChanged);
        if (caption) SendValue(widget, TextsOf(form_, control).value);
        break;
    case AccessibleKind::Line:
        // The executing mark is part of the name.
        Send(widget, QAccessible::NameChanged);
        if (caption) SendValue(widget, TextsOf(form_, control).value);
        break;
    case AccessibleKind::Label:
        if (caption) Send(widget, QAccessible::NameChanged);
        break;
    case AccessibleKind::Window:
    case AccessibleKind::Container:
    case AccessibleKind::Other: break;
    }
}

void InstallAccessibility(DemonstrationForm& form, QWidget& window) {
    new Accessibility(form, window);
    if (ControlView* screen = ViewOf(*form.mOut)) screen->Widget().setAccessibleName(QStringLiteral("Экран"));
    if (ControlView* timeline = ViewOf(*form.tbTimeline)) timeline->Widget().setAccessibleName(QStringLiteral("Шаг"));
}
