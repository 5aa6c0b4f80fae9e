// What the pages draw alike: an explanation whose steps are links, and a table column that holds code.
#pragma once

#include "explain.h"

#include <QString>
#include <QVariant>

#include <vector>

// The pieces as HTML, each piece that names a step a link to it; line breaks kept.
QString StepLinkedHtml(const std::vector<TextPiece>& pieces);

// A table cell's alignment and font by whether its column holds code (statements, printed text): code reads
// left to right in the monospaced family, at the view's size; numbers are centred in the view's font.
QVariant ColumnAlignment(bool code);
QVariant ColumnFont(bool code);
