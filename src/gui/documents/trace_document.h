// The trace table on paper: painted page by page on a PDF writer or a printer, and written to files.
#pragma once

#include "trace.h"

#include <QString>
#include <optional>

class QPagedPaintDevice;

// The page a table is laid out for: A4 landscape, 10 mm margins.
void UseTracePageLayout(QPagedPaintDevice& device);
// Paints the whole run's table on the device's pages: the title, the legend and the listing above it on the first
// page, the header row on top of every page, scaled down to the page's width when it is wider.
// Returns the number of pages.
int PaintTraceTable(const Trace& trace, QPagedPaintDevice& device);

// The formats a trace file can have, by the name's ending.
enum class TraceFormat { Csv, Html, Pdf };
std::optional<TraceFormat> TraceFormatOf(const QString& path);

// Writes the trace to path in the format its name says, all or nothing (a temporary file renamed at the end).
// A PDF needs a QGuiApplication. Returns why it could not, or nothing when written.
std::optional<QString> WriteTraceFile(const Trace& trace, const QString& path);
