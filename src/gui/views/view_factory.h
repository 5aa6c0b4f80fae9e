// Creates the widget for each component of a stored layout, and the container views that build their children.
#pragma once

#include "control_views.h"
#include "scroll_box.h"

#include <QScrollArea>
#include <QTabWidget>

// The view of one control (and, for containers, of its children).
QWidget* CreateView(TControl& control, QWidget* parent);
// Views of all children of control, placed on parent.
void CreateChildViews(TControl& control, QWidget* parent);

// A tab page builds its children when first shown, so an unseen tab costs nothing at start-up.
class SheetView : public QWidget, public ControlView {
public:
    SheetView(TTabSheet& sheet, QWidget* parent);
    void EnsureBuilt();
    void ApplyZoom() override;

protected:
    void OnChanged(Prop prop) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceClient();
    QWidget* client_;
    bool built_ = false;
};

class PageView : public QTabWidget, public ControlView {
public:
    PageView(TPageControl& pages, QWidget* parent);

protected:
    void OnChanged(Prop prop) override;

private:
    TPageControl& pages_;
};

// A scroll box: its children sit on a content widget as tall as the box says; a scroll bar shows when needed.
class ScrollBoxView : public QScrollArea, public ControlView {
public:
    ScrollBoxView(TScrollBox& box, QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SizeContent();
    TScrollBox& box_;
};
