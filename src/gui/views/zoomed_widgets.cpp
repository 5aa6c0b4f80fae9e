// Stored sizes kept as widget properties, and a proxy style that scales Qt's own pixel sizes by the window's zoom.
#include "zoomed_widgets.h"

#include "zoom.h"

#include <QApplication>
#include <QEvent>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kFont = "arraydemoStoredFont";
constexpr const char* kPlace = "arraydemoStoredPlace";
constexpr const char* kOrigin = "arraydemoStoredOrigin";
constexpr const char* kFixed = "arraydemoStoredFixed";
constexpr const char* kMinimum = "arraydemoStoredMinimum";

double PixelSize(const QFont& font, const QWidget* widget) {
    if (font.pixelSize() > 0) return font.pixelSize();
    const double dpi = widget != nullptr ? widget->logicalDpiY() : 96.0;
    return font.pointSizeF() * dpi / 72.0;
}

QFont FontAt(QFont font, double pixels, double zoom) {
    // Rounded down, as the component views do: hinting widens glyphs, so rounding up could overfill a box.
    font.setPixelSize(std::max(1, static_cast<int>(std::floor(pixels * zoom + 1e-6))));
    return font;
}

void ApplySize(QWidget& widget, const char* property, double zoom, bool fixed) {
    const QVariant v = widget.property(property);
    if (!v.isValid()) return;
    const QSize stored = v.toSize();
    const int width = stored.width() > 0 ? Zoomed(stored.width(), zoom) : -1;
    const int height = stored.height() > 0 ? Zoomed(stored.height(), zoom) : -1;
    if (fixed) {
        if (width > 0) widget.setFixedWidth(width);
        if (height > 0) widget.setFixedHeight(height);
    } else {
        if (width > 0) widget.setMinimumWidth(width);
        if (height > 0) widget.setMinimumHeight(height);
    }
}

// Qt's style at each window's zoom: every pixel size it draws or lays out with grows with the window.
class ZoomedStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        const double zoom = widget != nullptr ? ZoomOf(*widget) : 1.0;
        if (zoom == 1.0 || base <= 0) return base;
        return Zoomed(base, zoom);
    }
};

// A window opened from a zoomed one (a dialog, a message) takes its type size before it is first laid out.
class DialogFonts : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Polish || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow() || widget->parentWidget() == nullptr || widget->property(kFont).isValid()) return false;
        const double zoom = ZoomOf(*widget);
        if (zoom != 1.0) {
            const QFont font = QApplication::font(widget);
            widget->setFont(FontAt(font, PixelSize(font, widget), zoom));
        }
        return false;
    }
};

}  // namespace

void SetStoredFont(QWidget& widget, const QFont& font) {
    widget.setProperty(kFont, font);
    widget.setFont(StoredFontAt(widget, ZoomOf(widget)));
}

QFont StoredFontAt(const QWidget& widget, double zoom) {
    const QVariant v = widget.property(kFont);
    if (!v.isValid()) return widget.font();
    const QFont stored = v.value<QFont>();
    return FontAt(stored, PixelSize(stored, &widget), zoom);
}

void SetStoredPlace(QWidget& widget, const TControl* on, const TRect& bounds) {
    const TPoint origin = OriginOn(on);
    widget.setProperty(kPlace, QRect(bounds.Left, bounds.Top, bounds.Width, bounds.Height));
    widget.setProperty(kOrigin, QPoint(origin.X, origin.Y));
    ApplyStoredSizes(widget, ZoomOf(widget));
}

void SetStoredFixedSize(QWidget& widget, int width, int height) {
    widget.setProperty(kFixed, QSize(width, height));
    ApplySize(widget, kFixed, ZoomOf(widget), true);
}

void SetStoredMinimumSize(QWidget& widget, int width, int height) {
    widget.setProperty(kMinimum, QSize(width, height));
    ApplySize(widget, kMinimum, ZoomOf(widget), false);
}

void ApplyStoredSizes(QWidget& widget, double zoom) {
    if (widget.property(kFont).isValid()) widget.setFont(StoredFontAt(widget, zoom));
    if (const QVariant place = widget.property(kPlace); place.isValid()) {
        const QRect r = place.toRect();
        const QPoint o = widget.property(kOrigin).toPoint();
        widget.setGeometry(ZoomedRectOn({o.x(), o.y()}, {r.x(), r.y(), r.width(), r.height()}, zoom));
    }
    ApplySize(widget, kFixed, zoom, true);
    ApplySize(widget, kMinimum, zoom, false);
}

void ZoomToolTips(double zoom) {
    static const QFont stored = QToolTip::font();
    QToolTip::setFont(FontAt(stored, PixelSize(stored, nullptr), zoom));
}

int ZoomedFor(const QWidget& widget, int length) { return Zoomed(length, ZoomOf(widget)); }

void InstallZoomedStyle() {
    if (dynamic_cast<ZoomedStyle*>(QApplication::style()) != nullptr) return;
    // A fresh copy of the running style to wrap: the application owns (and will delete) the one it has.
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    QApplication::setStyle(new ZoomedStyle(base));
    qApp->installEventFilter(new DialogFonts(qApp));
}
