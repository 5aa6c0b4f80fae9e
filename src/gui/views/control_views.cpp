// Drawing and syncing of panels, labels, memos, buttons and tabs.
#include "control_views.h"

#include "align.h"
#include "contrast.h"
#include "demo_form.h"
#include "faces.h"
#include "glyph_icon.h"
#include "guarded.h"
#include "system_colors.h"
#include "zoom.h"
#include "zoomed_widgets.h"

#include <QCoreApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QPainter>
#include <QTextBlock>
#include <QToolTip>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {
QString Text(const std::string& s) { return QString::fromStdString(s); }

constexpr int kIconSize = 24;

// Where a control's bounds put its widget: scaled, inside the parent's contents (the letterbox of a zoomed window).
QRect PlacedRect(const QWidget& widget, const TControl& control, double zoom) {
    const QWidget* parent = widget.parentWidget();
    const QPoint origin = parent != nullptr && parent->isWindow() ? parent->contentsRect().topLeft() : QPoint();
    return ZoomedRectOn(OriginOn(control.Parent()), control.Bounds(), zoom).translated(origin);
}

// Every view by its widget: a screen reader asks for each widget's interface, often while the widget is being built.
std::unordered_map<const QWidget*, ControlView*>& ViewsByWidget() {
    static std::unordered_map<const QWidget*, ControlView*> views;
    return views;
}
}  // namespace

// --- ControlView --------------------------------------------------------------------------------

ControlView::ControlView(TControl& control, QWidget& widget) : control_(control), widget_(widget) {
    ViewsByWidget()[&widget_] = this;
    control_.AddListener(this);
    widget_.setObjectName(Text(control_.Name()));
    widget_.setGeometry(PlacedRect(widget_, control_, Zoom()));
    widget_.setFont(ToQFont(control_.Font(), Zoom()));
    widget_.setEnabled(control_.Enabled());
    if (!control_.TabStop) widget_.setFocusPolicy(Qt::ClickFocus);
}

ControlView::~ControlView() {
    control_.RemoveListener(this);
    ViewsByWidget().erase(&widget_);
}

ControlView* ViewOf(const TComponent& component) {
    for (ChangeListener* listener : component.Listeners()) {
        if (auto* view = dynamic_cast<ControlView*>(listener)) return view;
    }
    return nullptr;
}

ControlView* ViewShowing(const QWidget& widget) {
    const auto found = ViewsByWidget().find(&widget);
    return found != ViewsByWidget().end() ? found->second : nullptr;
}

DemonstrationForm* FormShownBy(const QWidget& window) {
    const ControlView* view = ViewShowing(window);
    return view != nullptr ? dynamic_cast<DemonstrationForm*>(&view->Control()) : nullptr;
}

void SetZoom(QWidget& window, double factor) {
    SetZoomFactor(window, factor);
    // Parents come before their children, so each child is placed in its parent's new size.
    if (auto* view = dynamic_cast<ControlView*>(&window)) view->ApplyZoom();
    const QList<QWidget*> children = window.findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (auto* view = dynamic_cast<ControlView*>(child)) view->ApplyZoom();
        ApplyStoredSizes(*child, factor);
    }
    // The style's pixel sizes follow the zoom: every widget measures itself again.
    for (QWidget* child : children) {
        QEvent changed(QEvent::StyleChange);
        QCoreApplication::sendEvent(child, &changed);
    }
    ZoomToolTips(factor);
    window.update();
}

bool ControlView::ShowHint(QEvent* event) {
    if (event->type() != QEvent::ToolTip || !control_.OnHint) return false;
    const std::string hint = control_.Hint();
    if (hint.empty()) {
        QToolTip::hideText();
        shownHint_.clear();
        event->ignore();
    } else {
        shownHint_ = Text(hint);
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), shownHint_, &widget_);
    }
    return true;
}

// A tooltip standing over the control tells what the control shows now: a step, a jump or Stop renews or hides it.
void ControlView::RenewHint() {
    if (shownHint_.isEmpty()) return;
    if (!QToolTip::isVisible() || QToolTip::text() != shownHint_) {
        shownHint_.clear();
        return;
    }
    const QString hint = Text(control_.Hint());
    if (hint == shownHint_) return;
    shownHint_ = hint;
    if (hint.isEmpty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(QCursor::pos(), hint, &widget_);
    }
}

void ControlView::PropertyChanged(TComponent&, Prop prop) {
    OnChanged(prop);
    RenewHint();
}

void ControlView::Released(TComponent&) { delete &widget_; }

void ControlView::OnChanged(Prop prop) {
    switch (prop) {
    case Prop::Bounds: widget_.setGeometry(PlacedRect(widget_, control_, Zoom())); break;
    case Prop::Enabled: widget_.setEnabled(control_.Enabled()); break;
    default: widget_.update(); break;
    }
}

double ControlView::Zoom() const { return ZoomOf(widget_); }

void ControlView::ApplyZoom() {
    widget_.setFont(ToQFont(control_.Font(), Zoom()));
    OnChanged(Prop::Bounds);  // views that others place ignore it
}

// Children are arranged in component pixels; a zoomed widget is only the picture of its stored size.
void ControlView::ArrangeChildren() {
    const TRect& stored = control_.Bounds();
    const bool zoomed = Zoom() != 1.0;
    ::ArrangeChildren(control_, zoomed ? stored.Width : widget_.width(), zoomed ? stored.Height : widget_.height());
}

// --- PanelView ----------------------------------------------------------------------------------

PanelView::PanelView(TPanel& panel, QWidget* parent) : QWidget(parent), ControlView(panel, *this), panel_(panel) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PanelView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    const int line = ZoomedLine(Zoom());
    p.fillRect(r, ToQColor(panel_.Color(), palette()));
    if (panel_.Hollow()) {
        PaintHollow(p, r, line);
        return;
    }
    if (panel_.SingleBorder) {
        DrawSunkenFrame(p, r, palette(), line);
        r.adjust(2 * line, 2 * line, -2 * line, -2 * line);
    }
    if (panel_.BevelOuter == TBevel::Raised) qDrawShadeRect(&p, r, palette(), false, line, 0);
    if (!panel_.Caption().empty()) {
        p.setPen(ToQColor(panel_.Font().Color, palette()));
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, Text(panel_.Caption()));
    }
}

// A place that holds nothing: a dashed grey outline with no frame and no text, so it reads as outside the memory.
void PanelView::PaintHollow(QPainter& p, const QRect& r, int line) {
    QPen pen(ContrastOf(*this) ? ContrastGrey() : palette().color(QPalette::Dark), line, Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(line, line, -2 * line, -2 * line));
}

void PanelView::resizeEvent(QResizeEvent*) { ArrangeChildren(); }

bool PanelView::event(QEvent* event) { return ShowHint(event) || QWidget::event(event); }

// --- LabelView ----------------------------------------------------------------------------------

LabelView::LabelView(TLabel& label, QWidget* parent) : QWidget(parent), ControlView(label, *this), label_(label) {
    if (!label_.Transparent) setAttribute(Qt::WA_OpaquePaintEvent);
    if (label_.AutoSize) {
        // One line of the font; a free label is also as wide as its text. Measured unzoomed: bounds are
        // component pixels.
        TRect b = label_.Bounds();
        const QFontMetrics fm(ToQFont(label_.Font()).resolve(font()));
        const QSize hint(fm.horizontalAdvance(Text(label_.Caption())), fm.height());
        b.Height = hint.height();
        if (label_.Align == TAlign::None) b.Width = hint.width();
        label_.SetBounds(b);
    }
    FitZoomedText();
}

void LabelView::OnChanged(Prop prop) {
    ControlView::OnChanged(prop);
    if (prop == Prop::Bounds) FitZoomedText();
}

// Type does not grow exactly with the zoom (hinting, whole-pixel ascent and descent), so a free label that is
// as big as its text gets the few pixels more its zoomed text needs.
void LabelView::FitZoomedText() {
    if (Zoom() == 1.0 || !label_.AutoSize || label_.Align != TAlign::None) return;
    const QSize text = sizeHint();
    resize(std::max(width(), text.width()), std::max(height(), text.height()));
}

QString LabelView::ShownText() const {
    const QString caption = Text(label_.Caption());
    return label_.EndEllipsis ? fontMetrics().elidedText(caption, Qt::ElideRight, width()) : caption;
}

bool LabelView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && label_.EndEllipsis) {
        const QString caption = Text(label_.Caption());
        if (ShownText() != caption) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), caption, this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return ShowHint(event) || QWidget::event(event);
}

QSize LabelView::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(Text(label_.Caption())), fm.height()};
}

void LabelView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!label_.Transparent) p.fillRect(rect(), ToQColor(label_.Color(), palette()));
    const int flags = static_cast<int>(HorizontalOf(label_.Alignment) |
                                       (label_.VerticalCenter ? Qt::AlignVCenter : Qt::AlignTop)) |
                      Qt::TextSingleLine | Qt::TextExpandTabs;
    const QString text = ShownText();
    if (ContrastOf(*this)) {
        // The contrast scheme: a disabled caption is faint by design, so it takes the dark grey outright.
        const QColor background = label_.Transparent ? parentWidget()->palette().color(QPalette::Window)
                                                     : ToQColor(label_.Color(), palette());
        p.setPen(isEnabled() ? ReadableText(ToQColor(label_.Font().Color, palette()), background) : ContrastGrey());
        p.drawText(rect(), flags, text);
    } else if (isEnabled()) {
        p.setPen(ToQColor(label_.Font().Color, palette()));
        p.drawText(rect(), flags, text);
    } else {
        // Disabled text: a light emboss under a grey face.
        const int offset = ZoomedLine(Zoom());
        p.setPen(palette().color(QPalette::Light));
        p.drawText(rect().translated(offset, offset), flags, text);
        p.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
        p.drawText(rect(), flags, text);
    }
}

// --- MemoView -----------------------------------------------------------------------------------

MemoView::MemoView(TMemo& memo, QWidget* parent) : QPlainTextEdit(parent), ControlView(memo, *this), memo_(memo) {
    setReadOnly(memo_.ReadOnly);
    setUndoRedoEnabled(!memo_.ReadOnly);  // the program edits a read-only memo in place: no history to keep
    setVerticalScrollBarPolicy(memo_.ScrollBars == TScrollBars::None ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(memo_.ScrollBars == TScrollBars::Both ? Qt::ScrollBarAlwaysOn
                                                                        : Qt::ScrollBarAlwaysOff);
    setLineWrapMode(memo_.ScrollBars == TScrollBars::Both ? NoWrap : WidgetWidth);
    if (memo_.ReadOnly) setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ToQColor(memo_.Color(), pal));
    pal.setColor(QPalette::Text, ToQColor(memo_.Font().Color, pal));
    setPalette(pal);
    ShowLines();
}

void MemoView::OnChanged(Prop prop) {
    if (prop == Prop::Lines) {
        ShowLines();
    } else {
        ControlView::OnChanged(prop);
    }
}

// Edits only the text after what the shown and the new text share: a step or a jump along a run relays out the
// lines that changed, not the whole screen.
void MemoView::ShowLines() {
    const QString text = Text(memo_.Lines.Text());
    const QString shown = toPlainText();
    qsizetype same = 0;
    const qsizetype common = std::min(shown.size(), text.size());
    while (same < common && shown[same] == text[same]) ++same;
    if (same < shown.size() || same < text.size()) {
        QTextCursor cursor(document());
        cursor.setPosition(static_cast<int>(same));
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.insertText(text.mid(same));
    }
    ShowErrorLine();
    if (memo_.ReadOnly && memo_.ScrollBars == TScrollBars::Vertical) {
        // Keep the newest output in sight, as a terminal does.
        moveCursor(QTextCursor::End);
        ensureCursorVisible();
    }
}

// An error message reads apart from the text around it: dark red on a pale red band, over 7:1.
void MemoView::ShowErrorLine() {
    QList<QTextEdit::ExtraSelection> marks;
    const QTextBlock block = document()->findBlockByNumber(memo_.ErrorLine());
    if (memo_.ErrorLine() >= 0 && block.isValid()) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(block);
        mark.cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        mark.format.setBackground(QColor(0xFF, 0xE0, 0xE0));
        mark.format.setForeground(QColor(0x8B, 0x00, 0x00));
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks << mark;
    }
    setExtraSelections(marks);
}

// --- ButtonView ---------------------------------------------------------------------------------

ButtonView::ButtonView(TBitBtn& button, QWidget* parent)
    : QPushButton(parent), ControlView(button, *this), button_(button), picture_(GlyphIcon(button.Glyph)) {
    setText(Text(button_.Caption()));
    setIconSize(QSize(Zoomed(kIconSize, Zoom()), Zoomed(kIconSize, Zoom())));
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
    OnChanged(Prop::Enabled);
    connect(this, &QPushButton::clicked, this, [this] { RunGuarded(window(), [this] { button_.Click(); }); });
}

void ButtonView::ApplyZoom() {
    ControlView::ApplyZoom();
    setIconSize(QSize(Zoomed(kIconSize, Zoom()), Zoomed(kIconSize, Zoom())));
}

void ButtonView::OnChanged(Prop prop) {
    switch (prop) {
    case Prop::Enabled:
        setEnabled(button_.Enabled());
        setIcon(button_.Enabled() ? picture_ : QIcon());  // a disabled button shows only its caption
        break;
    case Prop::Caption: setText(Text(button_.Caption())); break;
    default: ControlView::OnChanged(prop); break;
    }
}

// --- TrackBarView -------------------------------------------------------------------------------

TrackBarView::TrackBarView(TTrackBar& bar, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), ControlView(bar, *this), bar_(bar) {
    setFocusPolicy(Qt::StrongFocus);
    setPageStep(10);
    OnChanged(Prop::Range);
    // Every move the user makes, by mouse, keys or a screen reader, goes to the component.
    connect(this, &QSlider::valueChanged, this, [this](int value) {
        if (!syncing_) RunGuarded(window(), [this, value] { bar_.MoveTo(value); });
    });
}

void TrackBarView::OnChanged(Prop prop) {
    if (prop != Prop::Range && prop != Prop::Position) {
        ControlView::OnChanged(prop);
        return;
    }
    syncing_ = true;
    setRange(bar_.Min(), bar_.Max());
    setValue(bar_.Position());
    syncing_ = false;
}

// --- ScrollBarView ------------------------------------------------------------------------------

ScrollBarView::ScrollBarView(TScrollBar& bar, QWidget* parent)
    : QScrollBar(Qt::Vertical, parent), ControlView(bar, *this), bar_(bar) {
    setFocusPolicy(Qt::NoFocus);  // the run control keeps the keyboard
    OnChanged(Prop::Range);
    connect(this, &QScrollBar::valueChanged, this, [this](int value) {
        if (!syncing_) RunGuarded(window(), [this, value] { bar_.MoveTo(value); });
    });
    if (parent != nullptr) parent->installEventFilter(this);
}

void ScrollBarView::OnChanged(Prop prop) {
    if (prop != Prop::Range && prop != Prop::Position) {
        ControlView::OnChanged(prop);
        return;
    }
    syncing_ = true;
    setRange(bar_.Min(), bar_.Max());
    setPageStep(bar_.PageSize);
    setValue(bar_.Position());
    syncing_ = false;
}

bool ScrollBarView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Wheel) {
        QCoreApplication::sendEvent(this, event);
        return true;
    }
    return false;
}
