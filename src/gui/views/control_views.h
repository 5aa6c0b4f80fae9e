// Qt widgets that draw the components: each follows its component's changes and nothing else.
#pragma once

#include "components.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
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
    void RenewHint();
    TControl& control_;
    QWidget& widget_;
    QString shownHint_;  // the hint of the tooltip this view last showed
};

// The view attached to a component, if any.
ControlView* ViewOf(const TComponent& component);
// The view a widget is, if any; known from the first line of the view's constructor on, in constant time.
ControlView* ViewShowing(const QWidget& widget);
// The form a window shows, if the widget is a form's window.
DemonstrationForm* FormShownBy(const QWidget& window);
// Sets the zoom factor on a top-level window and lays out and re-fonts every view on it, and every widget with
// stored sizes (see zoomed_widgets.h).
void SetZoom(QWidget& window, double factor);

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
    // The caption as drawn: shortened with "…" when the label ends in an ellipsis and the caption is too long.
    QString ShownText() const;

protected:
    void OnChanged(Prop prop) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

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
    void ShowErrorLine();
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

// A listing's scroll bar; the wheel over the panel it stands on scrolls it too.
class ScrollBarView : public QScrollBar, public ControlView {
public:
    ScrollBarView(TScrollBar& bar, QWidget* parent);

protected:
    void OnChanged(Prop prop) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TScrollBar& bar_;
    bool syncing_ = false;
};
