// Widgets the window builds in Qt itself (pages, tool buttons, dialogs) sized in component pixels, so the window's
// zoom enlarges them with the form: their fonts, places and fixed sizes, and the pixel sizes Qt's style draws with.
#pragma once

#include "components.h"

#include <QFont>

class QWidget;

// A font whose pixel size is meant at the stored size; the widget shows it at its window's zoom, now and later.
void SetStoredFont(QWidget& widget, const QFont& font);
// The font a widget's stored font would be at a zoom (the font itself when it has none stored).
QFont StoredFontAt(const QWidget& widget, double zoom);
// A place in component pixels on the widget's parent, which shows the control `on` (its edges are scaled from the
// page that control is on, as the control's own children's are).
void SetStoredPlace(QWidget& widget, const TControl* on, const TRect& bounds);
// Fixed and least sizes in component pixels; 0 leaves that side free.
void SetStoredFixedSize(QWidget& widget, int width, int height);
void SetStoredMinimumSize(QWidget& widget, int width, int height);
// Applies the stored sizes of one widget at a zoom; SetZoom does it for every widget on the window.
void ApplyStoredSizes(QWidget& widget, double zoom);

// A length in component pixels at the zoom of the window that widget is on.
int ZoomedFor(const QWidget& widget, int length);

// Tooltips in the type size of a window at that zoom (the program has one window).
void ZoomToolTips(double zoom);

// Makes the application's style draw at each window's zoom (scroll bars, check boxes, tabs, frames, margins) and
// gives dialogs opened from a zoomed window that window's type size. Call once a window can be zoomed.
void InstallZoomedStyle();
