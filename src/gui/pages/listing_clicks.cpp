// The listing's panels are watched; a press on a line label reaches its panel, which knows the line by the place.
#include "listing_clicks.h"

#include "control_views.h"
#include "demo_form.h"
#include "guarded.h"

#include <QMouseEvent>
#include <QWidget>

namespace {
QWidget* PanelWidget(const TControl* panel) {
    ControlView* view = panel != nullptr ? ViewOf(*panel) : nullptr;
    return view != nullptr ? &view->Widget() : nullptr;
}
}  // namespace

ListingClicks::ListingClicks(DemonstrationForm& form, QObject* parent) : QObject(parent), form_(form) {
    for (const TControl* panel : {static_cast<const TControl*>(form_.CodePanel), static_cast<const TControl*>(form_.NPanel)})
        if (QWidget* widget = PanelWidget(panel)) widget->installEventFilter(this);
}

ListingClicks::~ListingClicks() { SetPointer(false); }

void ListingClicks::Arm(std::function<void(int)> onLine) {
    onLine_ = std::move(onLine);
    SetPointer(true);
}

void ListingClicks::Disarm() {
    onLine_ = nullptr;
    SetPointer(false);
}

void ListingClicks::SetPointer(bool hand) {
    for (const TControl* panel : {static_cast<const TControl*>(form_.CodePanel), static_cast<const TControl*>(form_.NPanel)}) {
        QWidget* widget = PanelWidget(panel);
        if (widget == nullptr) continue;
        if (hand) {
            widget->setCursor(Qt::PointingHandCursor);
        } else {
            widget->unsetCursor();
        }
    }
}

// The line whose label on that panel covers y (in the panel's pixels), 0 for none.
int ListingClicks::LineAt(QObject* panel, int y) const {
    const bool numbers = panel == PanelWidget(form_.NPanel);
    const auto& labels = numbers ? form_.LineNumbers : form_.CodeLines();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        ControlView* view = ViewOf(*labels[i]);
        if (view == nullptr || view->Widget().isHidden()) continue;
        const QRect place = view->Widget().geometry();
        if (y >= place.top() && y <= place.bottom()) return static_cast<int>(i) + 1;
    }
    return 0;
}

bool ListingClicks::eventFilter(QObject* watched, QEvent* event) {
    if (!onLine_ || event->type() != QEvent::MouseButtonPress) return false;
    const auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::LeftButton) return false;
    const int line = LineAt(watched, static_cast<int>(press->position().y()));
    if (line == 0) return false;
    auto* widget = static_cast<QWidget*>(watched);
    RunGuarded(widget->window(), [this, line] {
        const auto onLine = onLine_;  // the answer may disarm the clicks
        onLine(line);
    });
    return true;
}
