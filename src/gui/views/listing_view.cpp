// Painting the rows of a listing in view: background, text colour and place as the listing says.
#include "listing_view.h"

#include "contrast.h"
#include "faces.h"
#include "system_colors.h"
#include "zoom.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

ListingView::ListingView(TListing& listing, QWidget* parent)
    : QWidget(parent), ControlView(listing, *this), listing_(listing), lit_(listing.Highlighted()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A row as high as one line of the font, measured unzoomed: rows are in component pixels.
    if (listing_.RowHeight() == 0) listing_.SetRowHeight(QFontMetrics(ToQFont(listing_.Font()).resolve(font())).height());
}

QRect ListingView::RowRect(int line) const { return ZoomedRect(listing_.RowBounds(line), Zoom()); }

int ListingView::LineAt(int y) const {
    if (listing_.RowHeight() <= 0) return 0;
    const int line = listing_.FirstShown() + static_cast<int>(y / Zoom()) / listing_.RowHeight();
    return line >= 1 && line <= listing_.Count() ? line : 0;
}

void ListingView::OnChanged(Prop prop) {
    switch (prop) {
    case Prop::Color:
        UpdateRows(lit_);
        lit_ = listing_.Highlighted();
        UpdateRows(lit_);
        break;
    case Prop::FontColor:
        setFont(ToQFont(listing_.Font(), Zoom()));
        update();
        break;
    case Prop::Lines:
    case Prop::Position: update(); break;
    default:
        ControlView::OnChanged(prop);
        update();
        break;
    }
}

void ListingView::UpdateRows(int line) {
    if (line >= 1 && line <= listing_.Count()) update(RowRect(line));
}

void ListingView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QColor background = ToQColor(listing_.Color(), palette());
    p.fillRect(event->rect(), background);
    if (listing_.RowHeight() <= 0) return;
    const bool contrast = ContrastOf(*this);
    const int flags = static_cast<int>(HorizontalOf(listing_.Alignment) | Qt::AlignTop) | Qt::TextSingleLine |
                      Qt::TextExpandTabs;
    const int last = std::min(listing_.Count(), listing_.FirstShown() + listing_.RowsInView());
    for (int line = listing_.FirstShown(); line <= last; ++line) {
        const QRect row = RowRect(line);
        if (!row.intersects(event->rect())) continue;
        const QColor rowColor = ToQColor(listing_.LineColor(line), palette());
        if (rowColor != background) p.fillRect(row, rowColor);
        const QColor text = ToQColor(listing_.LineFontColor(line), palette());
        p.setPen(contrast ? ReadableText(text, rowColor) : text);
        p.drawText(row, flags, QString::fromStdString(listing_.RowText(line)));
    }
}
