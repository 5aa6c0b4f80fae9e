// One view class per component class; labels sit beneath the windowed controls beside them.
#include "view_factory.h"

#include "control_views.h"
#include "program_views.h"

#include <algorithm>
#include <vector>

QWidget* CreateView(TControl& control, QWidget* parent) {
    if (auto* label = dynamic_cast<TLabel*>(&control)) return new LabelView(*label, parent);
    if (auto* memo = dynamic_cast<TMemo*>(&control)) return new MemoView(*memo, parent);
    if (auto* button = dynamic_cast<TBitBtn*>(&control)) return new ButtonView(*button, parent);
    if (auto* pages = dynamic_cast<TPageControl*>(&control)) return new PageView(*pages, parent);
    if (auto* sheet = dynamic_cast<TTabSheet*>(&control)) return new SheetView(*sheet, parent);
    if (auto* bar = dynamic_cast<TTrackBar*>(&control)) return new TrackBarView(*bar, parent);
    if (auto* box = dynamic_cast<TScrollBox*>(&control)) return new ScrollBoxView(*box, parent);
    if (auto* panel = dynamic_cast<TPanel*>(&control)) {
        auto* view = new PanelView(*panel, parent);
        CreateChildViews(*panel, view);
        return view;
    }
    return nullptr;
}

void CreateChildViews(TControl& control, QWidget* parent) {
    std::vector<QWidget*> labels;
    std::vector<std::pair<int, QWidget*>> tabStops;
    for (TControl* child : control.Controls()) {
        QWidget* view = CreateView(*child, parent);
        if (view == nullptr) continue;
        if (dynamic_cast<TLabel*>(child) != nullptr) labels.push_back(view);
        if (child->TabOrder >= 0) tabStops.emplace_back(child->TabOrder, view);
    }
    // Labels are drawn on their parent, under any panel that covers them.
    for (auto it = labels.rbegin(); it != labels.rend(); ++it) (*it)->lower();
    std::sort(tabStops.begin(), tabStops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabStops.size(); ++i) QWidget::setTabOrder(tabStops[i - 1].second, tabStops[i].second);
}
