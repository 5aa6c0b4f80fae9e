// The trace table on paper: painted page by page on a PDF writer or a printer, and written to files.
#pragma once

#include "trace.h"
#include "trace_export.h"

#include <QString>
#include <optional>

class QPagedPaintDevice;

// The page a table is laid out for: A4 landscape, 10 mm margins.
void UseTracePageLayout(QPagedPaintDevice& device);
// Paints the whole run's table on the device's pages: the title, the legend and the listing above it on the first
// page, the header row on top of every page, scaled down to the page's width when it is wider. Rows are painted
// as they come, so memory stays the same for a run of any length. Returns the number of pages, 0 when the device
// could not be painted or progress cancelled.
// names: the cells as a language names them (empty: the layout's names).
int PaintTraceTable(const Trace& trace, QPagedPaintDevice& device, const ExportProgress& progress = {}, const CellNames& names = {});

// The format a trace file's name says it has.
std::optional<TraceFormat> TraceFormatOf(const QString& path);

// Writes the trace to path in the format its name says, all or nothing (see SafeFile): a FIFO, device or folder at
// path is refused and the old file stays on any failure or cancel. A PDF needs a QGuiApplication. Returns why it
// could not, in Russian, or nothing when written.
std::optional<QString> WriteTraceFile(const Trace& trace, const QString& path, const ExportProgress& progress = {},
                                      const CellNames& names = {});
