// Writing a run's trace table as CSV (for spreadsheets) and HTML (for browsers and printing), with no GUI toolkit.
// Both stream row by row through a buffered writer: memory stays the same for a run of any length.
#pragma once

#include "output_sink.h"
#include "trace.h"
#include "trace_table.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// CSV as a spreadsheet in a Russian locale opens it: UTF-8 with a byte order mark, ';' between fields,
// CRLF line ends. The first row names the columns (Шаг;Строка;Оператор;<each cell>;Вывод); then one row per
// step 1..N, as TraceTable describes them. The output column holds exactly what the step printed; a field with
// ';', '"' or a line break is quoted, with inner quotes doubled.
void WriteTraceCsv(const Trace& trace, std::ostream& out);

// A whole HTML page: the listing with line numbers above the table, the header row repeated on every printed
// page, written cells yellow and read cells orange, printed blanks and line breaks made visible.
void WriteTraceHtml(const Trace& trace, std::ostream& out);

// The formats a trace file can have, by the name's ending (.csv, .html or .htm, .pdf; any case).
enum class TraceFormat { Csv, Html, Pdf };
std::optional<TraceFormat> TraceFormatOf(std::string_view path);

// Told how far an export got (rows written of all rows); returning false cancels it.
using ExportProgress = std::function<bool(int done, int total)>;
enum class ExportEnd { Done, Failed, Cancelled };

// The same writers onto any sink, asking progress every few hundred rows. Failed when the sink failed.
ExportEnd WriteTraceCsv(const Trace& trace, OutputSink& out, const ExportProgress& progress = {});
ExportEnd WriteTraceHtml(const Trace& trace, OutputSink& out, const ExportProgress& progress = {});

// Writes CSV or HTML to path, all or nothing (see SafeFile): a FIFO, device or folder at path is refused, the
// old file stays on any failure or cancel. Returns why it was not written ("Недостаточно места на диске", ...);
// "отменено" when cancelled.
std::optional<std::string> WriteTraceTextFile(const Trace& trace, const std::string& path, TraceFormat format,
                                              const ExportProgress& progress = {});
inline constexpr std::string_view kExportCancelled = "отменено";

// The table's rows one after another, as TraceTable gives their texts, without rebuilding any frame: each row
// costs the cells its step changed plus the row's own texts. For exports that walk the whole run once.
class TraceRows {
public:
    explicit TraceRows(const Trace& trace);

    const TraceTable& Table() const { return table_; }
    int RowCount() const { return table_.RowCount(); }
    int ColumnCount() const { return table_.ColumnCount(); }
    // Moves to the next row (the first one on the first call); false past the last.
    bool Next();
    int Row() const { return row_; }
    // TraceTable::Text and TraceTable::ShownText of the current row.
    const std::string& Text(int column) const;
    const std::string& Shown(int column) const;
    // TraceTable::MarkAt of the current row.
    Mark MarkAt(int column) const;
    // The cells whose text may differ from the row before (every cell on the first row and the end row).
    const std::vector<int>& ChangedCells() const { return changed_; }
    // The cells the current row marks read or written.
    const std::vector<int>& MarkedCells() const { return marked_; }
    const std::string& CellText(int cell) const { return cellTexts_[static_cast<std::size_t>(cell)]; }
    Mark CellMark(int cell) const { return marks_[static_cast<std::size_t>(cell)]; }

private:
    TraceTable table_;
    const Trace& trace_;
    std::vector<std::string> statements_;  // trimmed listing lines
    std::vector<CellValue> values_;
    std::vector<std::string> cellTexts_;
    std::vector<Mark> marks_;
    std::vector<int> marked_;
    std::vector<int> changed_;
    std::string step_, line_, statement_, output_, shownOutput_, input_, shownInput_, fault_;
    int row_ = -1;
    int cells_ = 0;
};

// One CSV field, quoted when it needs to be.
std::string CsvField(std::string_view text);
// Text with &, <, > and " escaped for HTML.
std::string HtmlEscaped(std::string_view text);

// The legend under the title of a printed table.
inline constexpr std::string_view kTraceLegend =
    "Значения — после шага. · — пробел, ¶ — перевод строки в выводе. "
    "Жёлтым — ячейка, в которую шаг записал, оранжевым — ячейки, которые он прочитал.";
inline constexpr std::string_view kTraceTitle = "Трассировочная таблица";
