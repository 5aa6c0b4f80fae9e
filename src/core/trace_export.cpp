// Writing a trace as CSV.
#include "trace_export.h"

#include <string>
#include <string_view>

namespace {

// A field with a separator, quote or line break goes in quotes, its quotes doubled.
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

std::string_view Trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

void WriteTraceCsv(const Trace& trace, std::ostream& out) {
    const MemoryLayout& layout = trace.Layout();
    out << "\xEF\xBB\xBF" << "Шаг;Строка;Оператор";
    for (int c = 0; c < layout.CellCount(); ++c) out << ';' << CsvField(layout.CellName(c));
    out << ";Вывод\r\n";
    if (trace.StepCount() == 0) return;
    Frame frame = trace.FrameAt(1);
    for (int k = 1;; ++k) {
        out << k << ';';
        if (frame.line > 0) {
            out << frame.line << ';';
            const auto& listing = trace.Listing();
            if (frame.line <= static_cast<int>(listing.size()))
                out << CsvField(Trimmed(listing[static_cast<std::size_t>(frame.line - 1)]));
        } else {
            out << ';';
        }
        for (const CellValue& v : frame.values) out << ';' << v.Text();
        const std::string_view printed = frame.kind == FrameKind::Ended ? kClosingMessage : trace.PrintedAt(k);
        out << ';' << CsvField(printed) << "\r\n";
        if (k == trace.StepCount()) break;
        trace.Advance(frame);
    }
}
