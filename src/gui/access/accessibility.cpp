// Accessible names, values and marks for cells and listing lines, read live from the components.
#include "accessibility.h"

#include "cell_history.h"
#include "control_views.h"
#include "listing_access.h"

#include <QAccessibleWidget>
#include <algorithm>

namespace {

QString Trimmed(const std::string& s) { return QString::fromStdString(s).trimmed(); }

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

// The whole value, though the cell may show a long number elided; an absent cell (a list's place past its end) says
// so and has no value or history.
QString CellText(const DemonstrationForm& form, const TControl& control, QAccessible::Text text) {
    const int cell = form.CellOf(control);
    const bool absent = form.Shown().values.at(static_cast<std::size_t>(cell)).absent;
    switch (text) {
    case QAccessible::Name:
        if (absent) return CellNameOf(form, control) + QStringLiteral(": ") + QString::fromStdString(AbsentText(form.Layout(), cell));
        return CellNameOf(form, control) + QStringLiteral(" = ") + QString::fromStdString(form.CellText(cell));
    case QAccessible::Value: return absent ? QString() : QString::fromStdString(form.CellText(cell));
    case QAccessible::Description: return MarkOf(form, control);
    case QAccessible::Help: return absent ? QString() : QString::fromStdString(control.Hint());
    default: return {};
    }
}

const DemonstrationForm* FormOf(const QWidget& widget) { return FormShownBy(*widget.window()); }

// Texts read from the component at each call, so they are never stale.
class ControlAccessible : public QAccessibleWidget {
public:
    ControlAccessible(QWidget* widget, const TControl& control) : QAccessibleWidget(widget), control_(control) {}

    QAccessible::Role role() const override {
        switch (Kind()) {
        case AccessibleKind::Cell:
        case AccessibleKind::Label: return QAccessible::StaticText;
        case AccessibleKind::Listing:
        case AccessibleKind::Container: return QAccessible::Pane;
        case AccessibleKind::Window: return QAccessible::Window;  // Qt's default would make it a filler
        case AccessibleKind::Other: break;
        }
        return QAccessibleWidget::role();
    }

    QString text(QAccessible::Text t) const override {
        const AccessibleKind kind = Kind();
        if (kind == AccessibleKind::Other || kind == AccessibleKind::Window) return QAccessibleWidget::text(t);
        switch (t) {
        case QAccessible::Name:
        case QAccessible::Value:
        case QAccessible::Description:
        case QAccessible::Help: return AccessibleText(*FormOf(*widget()), control_, t);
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

// The control a widget shows: its view is known from the first line of the view's constructor, so this works
// even while Qt asks for an interface in the middle of building the view.
const TControl* ControlShownBy(const DemonstrationForm& form, const QWidget& window, const QWidget& widget) {
    if (&widget == &window) return &form;
    const ControlView* view = ViewShowing(widget);
    return view != nullptr ? &view->Control() : nullptr;
}

QAccessibleInterface* ViewInterface(const QString&, QObject* object) {
    if (!object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    const DemonstrationForm* form = FormOf(*widget);
    const TControl* control = form != nullptr ? ControlShownBy(*form, *widget->window(), *widget) : nullptr;
    if (control == nullptr) return nullptr;
    switch (KindOf(*form, *control)) {
    case AccessibleKind::Other: return nullptr;
    case AccessibleKind::Listing: return new ListingAccessible(widget);
    default: return new ControlAccessible(widget, *control);
    }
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
    if (&control == form.CodeListing) return AccessibleKind::Listing;
    if (dynamic_cast<const TLabel*>(&control) != nullptr) return AccessibleKind::Label;
    if (dynamic_cast<const TPanel*>(&control) != nullptr) return AccessibleKind::Container;
    return AccessibleKind::Other;
}

QString AccessibleText(const DemonstrationForm& form, const TControl& control, QAccessible::Text text) {
    switch (KindOf(form, control)) {
    case AccessibleKind::Cell: return CellText(form, control, text);
    case AccessibleKind::Listing: return text == QAccessible::Name ? QStringLiteral("Текст программы") : QString();
    case AccessibleKind::Label: return text == QAccessible::Name ? Trimmed(control.Caption()) : QString();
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

// Nothing is made while no screen reader listens; a change tells what changed, and a reader asks for the rest.
void Accessibility::PropertyChanged(TComponent& sender, Prop prop) {
    if (prop != Prop::Caption && prop != Prop::Color && prop != Prop::Lines) return;
    if (!QAccessible::isActive()) {
        if (&sender == form_.CodeListing) lit_ = form_.CodeListing->Highlighted();  // a reader starting later hears from here
        return;
    }
    const auto& control = static_cast<const TControl&>(sender);
    ControlView* view = ViewOf(control);
    if (view == nullptr) return;
    QWidget& widget = view->Widget();
    const bool caption = prop == Prop::Caption;
    switch (KindOf(form_, control)) {
    case AccessibleKind::Cell:
        // The caption is the value; the colour is the mark, told in the description.
        Send(widget, caption ? QAccessible::NameChanged : QAccessible::DescriptionChanged);
        if (caption) SendValue(widget, AccessibleText(form_, control, QAccessible::Value));
        break;
    case AccessibleKind::Listing:
        if (prop == Prop::Lines) {
            Send(widget, QAccessible::ObjectReorder);  // another program: other lines
            lit_ = 0;
        }
        AnnounceLit(widget);
        break;
    case AccessibleKind::Label:
        if (caption) Send(widget, QAccessible::NameChanged);
        break;
    case AccessibleKind::Window:
    case AccessibleKind::Container:
    case AccessibleKind::Other: break;
    }
}

// The executing mark is part of a line's name.
void Accessibility::AnnounceLit(QWidget& listing) {
    const int lit = form_.CodeListing->Highlighted();
    std::vector<int> changed{lit};
    if (lit_ != lit) changed.push_back(lit_);
    for (int line : changed) {
        if (line < 1 || line > form_.CodeListing->Count()) continue;
        QAccessibleEvent event(LineInterface(listing, line), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    lit_ = lit;
}

void InstallAccessibility(DemonstrationForm& form, QWidget& window) {
    new Accessibility(form, window);
    if (ControlView* screen = ViewOf(*form.mOut)) screen->Widget().setAccessibleName(QStringLiteral("Экран"));
    if (ControlView* timeline = ViewOf(*form.tbTimeline)) timeline->Widget().setAccessibleName(QStringLiteral("Шаг"));
}
