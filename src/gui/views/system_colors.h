// Turns a component colour into a Qt colour; system colours come from the widget's palette.
#pragma once

#include "colors.h"

#include <QColor>
#include <QPalette>

QColor ToQColor(TColor color, const QPalette& palette);
