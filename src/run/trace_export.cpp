// CSV and HTML writers of the trace table, streamed row by row, and the rows they walk.
#include "trace_export.h"

#include "safe_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ostream>

namespace {

constexpr int kRowsBetweenProgress = 256;

// A borrowed trace: the table lives no longer than the call that lends it.
std::shared_ptr<const Trace> Borrowed(const Trace& trace) {
    return std::shared_ptr<const Trace>(std::shared_ptr<const Trace>(), &trace);
}

bool NeedsQuotes(std::string_view text) {
    for (char c : text)
        if (c == ';' || c == '"' || c == '\r' || c == '\n') return true;
    return false;
}

void PutCsvField(OutputSink& out, std::string_view text) {
    if (!NeedsQuotes(text)) {
        out.Write(text);
        return;
    }
    out.Put('"');
    for (char c : text) {
        if (c == '"') out.Put('"');
        out.Put(c);
    }
    out.Put('"');
}

void PutHtml(OutputSink& out, std::string_view text) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char* entity = c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '"' ? "&quot;" : nullptr;
        if (entity == nullptr) continue;
        out.Write(text.substr(from, i - from));
        out.Write(entity);
        from = i + 1;
    }
    out.Write(text.substr(from));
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

// The cells' part of a row as one text, patched where a cell changed: a row then costs one copy, not one
// formatting per cell.
class JoinedCells {
public:
    explicit JoinedCells(int cells) : starts_(static_cast<std::size_t>(cells) + 1, 0) {}

    void Set(int cell, std::string_view piece) {
        const std::size_t from = starts_[static_cast<std::size_t>(cell)];
        const std::size_t length = starts_[static_cast<std::size_t>(cell) + 1] - from;
        text_.replace(from, length, piece);
        if (piece.size() == length) return;
        const auto shift = static_cast<std::ptrdiff_t>(piece.size()) - static_cast<std::ptrdiff_t>(length);
        for (std::size_t i = static_cast<std::size_t>(cell) + 1; i < starts_.size(); ++i)
            starts_[i] = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(starts_[i]) + shift);
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
    std::vector<std::size_t> starts_;  // where each cell's piece begins; the last is the end
};

// Asks the progress callback every few hundred rows; false when it cancels.
bool GoOn(const ExportProgress& progress, int row, int total) {
    if (!progress || row % kRowsBetweenProgress != 0) return true;
    return progress(row, total);
}

ExportEnd Finish(OutputSink& out, const ExportProgress& progress, int total) {
    if (!out.Flush()) return ExportEnd::Failed;
    if (progress && !progress(total, total)) return ExportEnd::Cancelled;
    return ExportEnd::Done;
}

}  // namespace

TraceRows::TraceRows(const Trace& trace, const CellNames& names)
    : table_(Borrowed(trace), names), trace_(trace), values_(trace.Initial().values), cells_(trace.Layout().CellCount()) {
    for (const std::string& line : trace.Listing()) statements_.push_back(Trimmed(line));
    values_.resize(static_cast<std::size_t>(cells_));
    for (const CellValue& v : values_) cellTexts_.push_back(trace_.Layout().Text(v));
    marks_.assign(static_cast<std::size_t>(cells_), Mark::Idle);
}

bool TraceRows::Next() {
    if (row_ + 1 >= RowCount()) {
        row_ = RowCount();
        return false;
    }
    const int k = ++row_ + 1;
    const FrameKind kind = trace_.KindAt(k);
    changed_.clear();
    if (kind == FrameKind::Ended || row_ == 0) {
        if (kind == FrameKind::Ended) std::fill(values_.begin(), values_.end(), trace_.Layout().Unassigned());  // the end resets every cell
        for (int c = 0; c < cells_; ++c) changed_.push_back(c);
    }
    if (kind != FrameKind::Ended) {
        for (const auto& w : trace_.WritesAt(k)) {
            values_[static_cast<std::size_t>(w.cell)] = w.value;
            changed_.push_back(w.cell);
        }
    }
    for (int c : changed_) cellTexts_[static_cast<std::size_t>(c)] = trace_.Layout().Text(values_[static_cast<std::size_t>(c)]);
    for (int c : marked_) marks_[static_cast<std::size_t>(c)] = Mark::Idle;
    marked_.clear();
    for (const auto& m : trace_.MarksAt(k)) {
        marks_[static_cast<std::size_t>(m.cell)] = m.mark;
        marked_.push_back(m.cell);
    }
    step_ = std::to_string(k);
    const int line = trace_.LineAt(k);
    line_ = line > 0 ? std::to_string(line) : std::string();
    statement_ = line > 0 && line <= static_cast<int>(statements_.size()) ? statements_[static_cast<std::size_t>(line - 1)]
                                                                          : std::string();
    output_ = kind == FrameKind::Ended ? std::string(kClosingMessage) : std::string(trace_.PrintedAt(k));
    shownOutput_ = kind != FrameKind::Ended ? VisibleOutput(output_) : output_;
    fault_ = kind == FrameKind::Fault ? trace_.FaultMessage() : std::string();
    input_ = std::string(trace_.InputAt(k));
    shownInput_ = ShownInput(input_);
    return true;
}

const std::string& TraceRows::Text(int column) const {
    switch (table_.KindOf(column)) {
    case TraceColumn::Step: return step_;
    case TraceColumn::Line: return line_;
    case TraceColumn::Statement: return statement_;
    case TraceColumn::Cell: return cellTexts_[static_cast<std::size_t>(table_.CellOf(column))];
    case TraceColumn::Input: return input_;
    case TraceColumn::Fault: return fault_;
    case TraceColumn::Output: break;
    }
    return output_;
}

const std::string& TraceRows::Shown(int column) const {
    switch (table_.KindOf(column)) {
    case TraceColumn::Output: return shownOutput_;
    case TraceColumn::Input: return shownInput_;
    default: return Text(column);
    }
}

Mark TraceRows::MarkAt(int column) const {
    const int cell = table_.CellOf(column);
    return cell < 0 ? Mark::Idle : marks_[static_cast<std::size_t>(cell)];
}

std::string CsvField(std::string_view text) {
    if (!NeedsQuotes(text)) return std::string(text);
    std::string quoted;
    StringSink sink(quoted);
    PutCsvField(sink, text);
    sink.Flush();
    return quoted;
}

std::string HtmlEscaped(std::string_view text) {
    std::string escaped;
    StringSink sink(escaped);
    PutHtml(sink, text);
    sink.Flush();
    return escaped;
}

ExportEnd WriteTraceCsv(const Trace& trace, OutputSink& out, const ExportProgress& progress, const CellNames& names) {
    TraceRows rows(trace, names);
    const int columns = rows.ColumnCount();
    const int cells = trace.Layout().CellCount();
    out.Write("\xEF\xBB\xBF");
    for (int c = 0; c < columns; ++c) {
        if (c > 0) out.Put(';');
        PutCsvField(out, rows.Table().Headers()[static_cast<std::size_t>(c)]);
    }
    out.Write("\r\n");
    JoinedCells joined(cells);
    std::string piece;
    while (rows.Next()) {
        if (!GoOn(progress, rows.Row(), rows.RowCount())) return ExportEnd::Cancelled;
        for (int cell : rows.ChangedCells()) {
            piece.assign(";");
            piece += CsvField(rows.CellText(cell));
            joined.Set(cell, piece);
        }
        PutCsvField(out, rows.Text(0));
        out.Put(';');
        PutCsvField(out, rows.Text(1));
        out.Put(';');
        PutCsvField(out, rows.Text(2));
        out.Write(joined.Text());
        for (int c = 3 + cells; c < columns; ++c) {  // the input, when the program reads, and the output
            out.Put(';');
            PutCsvField(out, rows.Text(c));
        }
        out.Write("\r\n");
        if (out.Failed()) return ExportEnd::Failed;
    }
    return Finish(out, progress, rows.RowCount());
}

ExportEnd WriteTraceHtml(const Trace& trace, OutputSink& out, const ExportProgress& progress, const CellNames& names) {
    TraceRows rows(trace, names);
    const TraceTable& table = rows.Table();
    out.Write("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>");
    out.Write(kTraceTitle);
    out.Write("</title>\n");
    out.Write(kStyle);
    out.Write("</head>\n<body>\n<h1>");
    out.Write(kTraceTitle);
    out.Write("</h1>\n<p class=\"legend\">");
    PutHtml(out, kTraceLegend);
    out.Write("</p>\n<pre class=\"listing\">");
    const auto& listing = trace.Listing();
    for (std::size_t i = 0; i < listing.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        out.Write(std::string(number.size() < 3 ? 3 - number.size() : 0, ' '));
        out.Write(number);
        out.Write("  ");
        PutHtml(out, listing[i]);
        out.Put('\n');
    }
    out.Write("</pre>\n<table>\n<thead><tr>");
    for (const auto& header : table.Headers()) {
        out.Write("<th>");
        PutHtml(out, header);
        out.Write("</th>");
    }
    out.Write("</tr></thead>\n<tbody>\n");
    const int columns = rows.ColumnCount();
    const int cells = trace.Layout().CellCount();
    JoinedCells joined(cells);
    std::vector<int> dirty, marked;
    std::string piece;
    auto text = [&](int column) {
        out.Write("<td");
        out.Write(ColumnClass(table.KindOf(column)));
        out.Put('>');
        PutHtml(out, rows.Shown(column));
        out.Write("</td>");
    };
    while (rows.Next()) {
        if (!GoOn(progress, rows.Row(), rows.RowCount())) return ExportEnd::Cancelled;
        // A cell's piece changes with its text or its mark: the cells marked before or now, and those written.
        dirty = rows.ChangedCells();
        dirty.insert(dirty.end(), marked.begin(), marked.end());
        dirty.insert(dirty.end(), rows.MarkedCells().begin(), rows.MarkedCells().end());
        marked = rows.MarkedCells();
        for (int cell : dirty) {
            piece.assign("<td");
            piece += CellClass(rows.CellMark(cell));
            piece += '>';
            piece += HtmlEscaped(rows.CellText(cell));
            piece += "</td>";
            joined.Set(cell, piece);
        }
        out.Write("<tr>");
        text(0);
        text(1);
        text(2);
        out.Write(joined.Text());
        for (int c = 3 + cells; c < columns; ++c) text(c);
        out.Write("</tr>\n");
        if (out.Failed()) return ExportEnd::Failed;
    }
    out.Write("</tbody>\n</table>\n</body>\n</html>\n");
    return Finish(out, progress, rows.RowCount());
}

void WriteTraceCsv(const Trace& trace, std::ostream& out) {
    StreamSink sink(out);
    WriteTraceCsv(trace, sink);
}

void WriteTraceHtml(const Trace& trace, std::ostream& out) {
    StreamSink sink(out);
    WriteTraceHtml(trace, sink);
}

std::optional<TraceFormat> TraceFormatOf(std::string_view path) {
    const auto slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    std::string suffix(name.substr(dot + 1));
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (suffix == "csv") return TraceFormat::Csv;
    if (suffix == "html" || suffix == "htm") return TraceFormat::Html;
    if (suffix == "pdf") return TraceFormat::Pdf;
    return std::nullopt;
}

std::optional<std::string> WriteTraceTextFile(const Trace& trace, const std::string& path, TraceFormat format,
                                              const ExportProgress& progress, const CellNames& names) {
    std::string why;
    const auto file = SafeFile::Open(path, why);
    if (!file) return why;
    const ExportEnd end = format == TraceFormat::Html ? WriteTraceHtml(trace, file->Sink(), progress, names)
                                                      : WriteTraceCsv(trace, file->Sink(), progress, names);
    if (end == ExportEnd::Cancelled) return std::string(kExportCancelled);
    if (end == ExportEnd::Failed) return FileErrorText(file->Sink().Error());
    return file->Commit();
}
