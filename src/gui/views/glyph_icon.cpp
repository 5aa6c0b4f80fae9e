// The button pictures: play, chevrons, square, clock face and pause bars on a dark disc; the error sign.
#include "glyph_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace {

const QColor kDisc(0x40, 0x40, 0x40);

void PaintSymbol(QPainter& p, TGlyph glyph) {
    const QPen stroke(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (glyph) {
    case TGlyph::Play: {
        const QPointF tri[] = {{9.5, 7}, {9.5, 17}, {17.5, 12}};
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(tri, 3);
        break;
    }
    case TGlyph::Chevron: {
        const QPointF v[] = {{10, 7}, {15, 12}, {10, 17}};
        p.setPen(stroke);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(v, 3);
        break;
    }
    case TGlyph::BackChevron: {
        const QPointF v[] = {{14, 7}, {9, 12}, {14, 17}};
        p.setPen(stroke);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(v, 3);
        break;
    }
    case TGlyph::Square:
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 8, 8, 8));
        break;
    case TGlyph::Clock:
        p.setPen(QPen(Qt::white, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(12, 12), 6.5, 6.5);
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 12), QPointF(12, 8));
        p.drawLine(QPointF(12, 12), QPointF(15, 12));
        break;
    case TGlyph::Pause:
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 7, 3, 10));
        p.drawRect(QRectF(13, 7, 3, 10));
        break;
    case TGlyph::None: break;
    }
}

// Paints on demand at the size and scale asked for, so the picture is never a scaled bitmap.
class PaintedEngine : public QIconEngine {
public:
    PaintedEngine(IconPainter painter, bool blankWhenDisabled)
        : painter_(std::move(painter)), blankWhenDisabled_(blankWhenDisabled) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        if (mode != QIcon::Disabled || !blankWhenDisabled_) painter_(*painter, rect);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        QPixmap pm(size * scale);
        pm.setDevicePixelRatio(scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }
    QIconEngine* clone() const override { return new PaintedEngine(painter_, blankWhenDisabled_); }
    QString key() const override { return QStringLiteral("ArrayDemoPainted"); }

private:
    IconPainter painter_;
    bool blankWhenDisabled_;
};

}  // namespace

void PaintGlyph(QPainter& painter, const QRectF& target, TGlyph glyph) {
    if (glyph == TGlyph::None) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    painter.scale(target.width() / 24.0, target.height() / 24.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kDisc);
    painter.drawEllipse(QPointF(12, 12), 11.5, 11.5);
    PaintSymbol(painter, glyph);
    painter.restore();
}

QIcon PaintedIcon(IconPainter painter, bool blankWhenDisabled) {
    return QIcon(new PaintedEngine(std::move(painter), blankWhenDisabled));
}

// A disabled button shows no picture, so its disabled mode paints nothing.
QIcon GlyphIcon(TGlyph glyph) {
    if (glyph == TGlyph::None) return {};
    return PaintedIcon([glyph](QPainter& p, const QRectF& r) { PaintGlyph(p, r, glyph); }, true);
}

// White on this red reads at over 6:1.
void PaintErrorSign(QPainter& painter, const QRectF& target) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    painter.scale(target.width() / 24.0, target.height() / 24.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xB0, 0x1C, 0x1C));
    painter.drawEllipse(QPointF(12, 12), 11.5, 11.5);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(10.3, 4.5, 3.4, 10), 1.5, 1.5);
    painter.drawEllipse(QPointF(12, 18), 1.9, 1.9);
    painter.restore();
}

QIcon ErrorSignIcon() { return PaintedIcon(PaintErrorSign, false); }
