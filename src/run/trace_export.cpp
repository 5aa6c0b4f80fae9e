// CSV and HTML writers of the trace table.
#include "trace_export.h"

#include "trace_table.h"

#include <ostream>

namespace {

// The writers take a trace by reference; the table only borrows it for the call.
TraceTable TableOver(const Trace& trace) {
    return TraceTable(std::shared_ptr<const Trace>(std::shared_ptr<const Trace>(), &trace));
}

void WriteCsvRow(std::ostream& out, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out << ';';
        out << CsvField(fields[i]);
    }
    out << "\r\n";
}

const char* CellClass(Mark mark) {
    switch (mark) {
    case Mark::Written: return " class=\"w\"";
    case Mark::Read: return " class=\"r\"";
    case Mark::Idle: break;
    }
    return "";
}

const char* ColumnClass(TraceColumn kind) {
    switch (kind) {
    case TraceColumn::Statement: return " class=\"code\"";
    case TraceColumn::Output: return " class=\"out\"";
    default: return "";
    }
}

constexpr std::string_view kStyle = R"(<style>
body { font-family: "Liberation Sans", Arial, sans-serif; font-size: 11pt; }
h1 { font-size: 14pt; margin: 0 0 4pt; }
p.legend { font-size: 9pt; margin: 0 0 6pt; }
pre.listing { font-family: "Liberation Mono", monospace; font-size: 9pt; margin: 0 0 8pt; }
table { border-collapse: collapse; }
thead { display: table-header-group; }
th, td { border: 1px solid #808080; padding: 1pt 4pt; text-align: center; }
th { background: #e9e9e9; }
td.code { text-align: left; font-family: "Liberation Mono", monospace; white-space: pre; }
td.out { text-align: left; font-family: "Liberation Mono", monospace; white-space: pre; }
td.w { background: #ffff00; }
td.r { background: #ffc280; }
th, td.w, td.r { print-color-adjust: exact; -webkit-print-color-adjust: exact; }  /* browsers drop backgrounds */
tr { page-break-inside: avoid; }
@page { size: A4 landscape; margin: 10mm; }
</style>
)";

}  // namespace

std::string CsvField(std::string_view text) {
    if (text.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string HtmlEscaped(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

void WriteTraceCsv(const Trace& trace, std::ostream& out) {
    const TraceTable table = TableOver(trace);
    out << "\xEF\xBB\xBF";
    WriteCsvRow(out, table.Headers());
    std::vector<std::string> fields(static_cast<std::size_t>(table.ColumnCount()));
    for (int row = 0; row < table.RowCount(); ++row) {
        for (int column = 0; column < table.ColumnCount(); ++column)
            fields[static_cast<std::size_t>(column)] = table.Text(row, column);
        WriteCsvRow(out, fields);
    }
}

void WriteTraceHtml(const Trace& trace, std::ostream& out) {
    const TraceTable table = TableOver(trace);
    out << "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>" << kTraceTitle
        << "</title>\n"
        << kStyle << "</head>\n<body>\n<h1>" << kTraceTitle << "</h1>\n<p class=\"legend\">"
        << HtmlEscaped(kTraceLegend) << "</p>\n<pre class=\"listing\">";
    const auto& listing = trace.Listing();
    for (std::size_t i = 0; i < listing.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        out << std::string(number.size() < 3 ? 3 - number.size() : 0, ' ') << number << "  " << HtmlEscaped(listing[i])
            << '\n';
    }
    out << "</pre>\n<table>\n<thead><tr>";
    for (const auto& header : table.Headers()) out << "<th>" << HtmlEscaped(header) << "</th>";
    out << "</tr></thead>\n<tbody>\n";
    for (int row = 0; row < table.RowCount(); ++row) {
        out << "<tr>";
        for (int column = 0; column < table.ColumnCount(); ++column) {
            const TraceColumn kind = table.KindOf(column);
            out << "<td" << (kind == TraceColumn::Cell ? CellClass(table.MarkAt(row, column)) : ColumnClass(kind))
                << '>' << HtmlEscaped(table.ShownText(row, column)) << "</td>";
        }
        out << "</tr>\n";
    }
    out << "</tbody>\n</table>\n</body>\n</html>\n";
}
