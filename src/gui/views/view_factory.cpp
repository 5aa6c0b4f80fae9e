// One view class per component class, labels beneath the windowed controls beside them; the views of pages, tabs and
// scroll boxes, which make their children's views.
#include "view_factory.h"

#include "align.h"
#include "input_view.h"
#include "listing_view.h"
#include "system_colors.h"
#include "zoom.h"

#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <vector>

namespace {
QString Text(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

QWidget* CreateView(TControl& control, QWidget* parent) {
    if (auto* label = dynamic_cast<TLabel*>(&control)) return new LabelView(*label, parent);
    if (auto* listing = dynamic_cast<TListing*>(&control)) return new ListingView(*listing, parent);
    if (auto* input = dynamic_cast<TInputMemo*>(&control)) return new InputMemoView(*input, parent);
    if (auto* memo = dynamic_cast<TMemo*>(&control)) return new MemoView(*memo, parent);
    if (auto* button = dynamic_cast<TBitBtn*>(&control)) return new ButtonView(*button, parent);
    if (auto* pages = dynamic_cast<TPageControl*>(&control)) return new PageView(*pages, parent);
    if (auto* sheet = dynamic_cast<TTabSheet*>(&control)) return new SheetView(*sheet, parent);
    if (auto* bar = dynamic_cast<TScrollBar*>(&control)) return new ScrollBarView(*bar, parent);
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

// --- SheetView ----------------------------------------------------------------------------------

SheetView::SheetView(TTabSheet& sheet, QWidget* parent)
    : QWidget(parent), ControlView(sheet, *this), client_(new QWidget(this)) {
    setAutoFillBackground(true);
}

void SheetView::EnsureBuilt() {
    if (built_) return;
    built_ = true;
    CreateChildViews(Control(), client_);
    PlaceClient();
    // Children made while the page is already visible must be shown explicitly.
    for (QWidget* child : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->show();
}

void SheetView::ApplyZoom() {
    ControlView::ApplyZoom();
    if (built_) PlaceClient();
}

// The page keeps its stored client size (zoomed), centred in whatever room the tab style leaves,
// so every child lands exactly where it is stored.
void SheetView::PlaceClient() {
    const TRect& stored = Control().Bounds();
    const double zoom = Zoom();
    // The room in component pixels; the tab style's fixed frames do not scale, so it may differ from stored.
    const int roomWidth = std::min(stored.Width, static_cast<int>(width() / zoom));
    const int roomHeight = std::min(stored.Height, static_cast<int>(height() / zoom));
    const QSize size = ZoomedRect({0, 0, roomWidth, roomHeight}, zoom).size();
    client_->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
    ::ArrangeChildren(Control(), roomWidth, roomHeight);
}

void SheetView::OnChanged(Prop prop) {
    if (prop == Prop::TabVisible) {
        for (QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget()) {
            if (auto* tabs = qobject_cast<QTabWidget*>(up)) {
                tabs->setTabVisible(tabs->indexOf(this), static_cast<TTabSheet&>(Control()).TabVisible());
                break;
            }
        }
    } else if (prop != Prop::Bounds) {
        ControlView::OnChanged(prop);  // the tab widget decides the page's place
    }
}

void SheetView::showEvent(QShowEvent*) { EnsureBuilt(); }

void SheetView::resizeEvent(QResizeEvent*) {
    if (built_) PlaceClient();
}

// --- PageView -----------------------------------------------------------------------------------

PageView::PageView(TPageControl& pages, QWidget* parent) : QTabWidget(parent), ControlView(pages, *this), pages_(pages) {
    for (TControl* child : pages_.Controls()) {
        if (auto* sheet = dynamic_cast<TTabSheet*>(child)) setTabVisible(addTab(new SheetView(*sheet, this), Text(sheet->Caption())), sheet->TabVisible());
    }
    setCurrentIndex(pages_.ActivePageIndex());
    connect(this, &QTabWidget::currentChanged, this, [this](int index) { pages_.SetActivePageIndex(index); });
}

void PageView::OnChanged(Prop prop) {
    if (prop == Prop::ActivePage) {
        setCurrentIndex(pages_.ActivePageIndex());
    } else {
        ControlView::OnChanged(prop);
    }
}

// --- ScrollBoxView ------------------------------------------------------------------------------

ScrollBoxView::ScrollBoxView(TScrollBox& box, QWidget* parent) : QScrollArea(parent), ControlView(box, *this), box_(box) {
    setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(box_.Color(), pal));
    content->setPalette(pal);
    content->setAutoFillBackground(true);
    viewport()->setPalette(pal);
    setWidget(content);
    CreateChildViews(box_, content);
    SizeContent();
}

// The bar is shown or not from the sizes alone, so it is right before any layout pass.
// Content sizes are in component pixels, like the box's own.
void ScrollBoxView::SizeContent() {
    const double zoom = Zoom();
    const int contentWidth = static_cast<int>(box_.ContentWidth * zoom);
    const int contentHeight = static_cast<int>(box_.ContentHeight * zoom);
    const bool sideways = box_.ContentWidth > 0 && contentWidth > width();
    setHorizontalScrollBarPolicy(sideways ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const int room = height() - (sideways ? horizontalScrollBar()->sizeHint().height() : 0);
    setVerticalScrollBarPolicy(contentHeight > room ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    widget()->resize(std::max(contentWidth, viewport()->width()), std::max(contentHeight, viewport()->height()));
}

void ScrollBoxView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    SizeContent();
}

