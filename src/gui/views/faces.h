// Font faces: the stored layout names Windows faces; these resolve them to faces this machine has.
#pragma once

#include "components.h"

#include <QFont>

// The Qt font for a stored font, in pixel sizes so the layout holds at any DPI; zoom scales the pixel size.
QFont ToQFont(const TFont& font, double zoom = 1.0);

// Where a stored alignment puts text across its control.
Qt::Alignment HorizontalOf(TAlignment a);
