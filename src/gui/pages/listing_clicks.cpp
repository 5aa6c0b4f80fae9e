// The listing's panels are watched; a press on a listing reaches its panel, which asks the listing for the line.
#include "listing_clicks.h"

#include "control_views.h"
#include "demo_form.h"
#include "guarded.h"
#include "listing_view.h"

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

// The line whose row on that panel covers y (in the panel's pixels), 0 for none: the listing on the panel knows its
// rows.
int ListingClicks::LineAt(QObject* panel, int y) const {
    const bool numbers = panel == PanelWidget(form_.NPanel);
    const auto* view = dynamic_cast<const ListingView*>(ViewOf(numbers ? *form_.NumberListing : *form_.CodeListing));
    if (view == nullptr || view->isHidden() || y < view->y() || y > view->geometry().bottom()) return 0;
    return view->LineAt(y - view->y());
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
