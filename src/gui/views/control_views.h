// Qt widgets that draw the components: each follows its component's changes and nothing else.
#pragma once

#include "components.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

class DemonstrationForm;

// What every view shares: it is the component's listener, takes its bounds and arranges its children.
class ControlView : public ChangeListener {
public:
    ControlView(TControl& control, QWidget& widget);
    virtual ~ControlView();
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;

    TControl& Control() const { return control_; }
    QWidget& Widget() const { return widget_; }
    void PropertyChanged(TComponent& sender, Prop prop) override;
    // The component is destroyed: the widget, and with it this view, goes too.
    void Released(TComponent& sender) override;
    // Takes the window's zoom: the widget's place and font, and whatever else the view sizes in pixels.
    // A view that draws fixed pixel sizes (frames, pictures, offsets) scales them by Zoom() when painting.
    virtual void ApplyZoom();

protected:
    virtual void OnChanged(Prop prop);
    void ArrangeChildren();
    // Shows the component's hint for a tooltip event; false for other events.
    bool ShowHint(QEvent* event);
    double Zoom() const;

private:
    TControl& control_;
    QWidget& widget_;
};

// The view attached to a component, if any.
ControlView* ViewOf(const TComponent& component);
// The form a window shows, if the widget is a form's window.
DemonstrationForm* FormShownBy(const QWidget& window);
// Sets the zoom factor on a top-level window and lays out and re-fonts every view on it, and every widget placed
// with PlaceOnForm.
void SetZoom(QWidget& window, double factor);
// Places a plain Qt widget that belongs to no component (a toggle, a status line, an entry over a cell) on a view,
// at bounds in component pixels and in font at its unzoomed size; it follows the window's zoom from then on.
void PlaceOnForm(QWidget& widget, const TRect& bounds, const QFont& font);

class PanelView : public QWidget, public ControlView {
public:
    PanelView(TPanel& panel, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void PaintHollow(QPainter& p, const QRect& r, int line);
    TPanel& panel_;
};

class LabelView : public QWidget, public ControlView {
public:
    LabelView(TLabel& label, QWidget* parent);
    QSize sizeHint() const override;

protected:
    void OnChanged(Prop prop) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FitZoomedText();
    TLabel& label_;
};

class MemoView : public QPlainTextEdit, public ControlView {
public:
    MemoView(TMemo& memo, QWidget* parent);

protected:
    void OnChanged(Prop prop) override;

private:
    void ShowLines();
    TMemo& memo_;
};

class ButtonView : public QPushButton, public ControlView {
public:
    ButtonView(TBitBtn& button, QWidget* parent);
    void ApplyZoom() override;

protected:
    void OnChanged(Prop prop) override;

private:
    TBitBtn& button_;
    QIcon picture_;
};

// The timeline: a slider the program positions and the user moves.
class TrackBarView : public QSlider, public ControlView {
public:
    TrackBarView(TTrackBar& bar, QWidget* parent);

protected:
    void OnChanged(Prop prop) override;

private:
    TTrackBar& bar_;
    bool syncing_ = false;  // the program moves it: no user move to report
};
