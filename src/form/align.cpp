// Alignment of children: each aligned child takes a strip off the remaining rectangle.
#include "align.h"

#include <algorithm>

namespace {

struct Area {
    int left, top, right, bottom;
};

TMargins MarginsOf(const TControl& c) { return c.AlignWithMargins ? c.Margins : TMargins{}; }

TRect Place(const TControl& c, Area& free) {
    const TMargins m = MarginsOf(c);
    const TRect& b = c.Bounds();
    const int innerLeft = free.left + m.Left;
    const int innerTop = free.top + m.Top;
    const int innerWidth = std::max(0, free.right - free.left - m.Left - m.Right);
    const int innerHeight = std::max(0, free.bottom - free.top - m.Top - m.Bottom);
    TRect r;
    switch (c.Align) {
    case TAlign::Top:
        r = {innerLeft, innerTop, innerWidth, b.Height};
        free.top += m.Top + b.Height + m.Bottom;
        break;
    case TAlign::Bottom:
        r = {innerLeft, free.bottom - m.Bottom - b.Height, innerWidth, b.Height};
        free.bottom -= m.Top + b.Height + m.Bottom;
        break;
    case TAlign::Left:
        r = {innerLeft, innerTop, b.Width, innerHeight};
        free.left += m.Left + b.Width + m.Right;
        break;
    case TAlign::Right:
        r = {free.right - m.Right - b.Width, innerTop, b.Width, innerHeight};
        free.right -= m.Left + b.Width + m.Right;
        break;
    case TAlign::Client:
        r = {innerLeft, innerTop, innerWidth, innerHeight};
        break;
    case TAlign::None:
        r = b;
        break;
    }
    return r;
}

}  // namespace

void ArrangeChildren(TControl& parent, int width, int height) {
    const int inset = parent.ClientInset();
    Area free{inset, inset, width - inset, height - inset};
    for (TAlign pass : {TAlign::Top, TAlign::Bottom, TAlign::Left, TAlign::Right, TAlign::Client}) {
        for (TControl* child : parent.Controls()) {
            if (child->Align == pass) child->SetBounds(Place(*child, free));
        }
    }
}
