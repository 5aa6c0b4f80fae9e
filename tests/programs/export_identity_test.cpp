// Streamed CSV and HTML are byte for byte what the table-at-a-time writers gave, on every corpus program, every
// practice task and the built-in run (the earlier writers are kept here as the reference).
#include "build.h"
#include "builtin_trace.h"
#include "practice_set.h"
#include "program_source.h"
#include "trace_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

// The earlier writers: every field through TraceTable, as the exports were before they streamed.
void ReferenceCsv(const Trace& trace, std::ostream& out) {
    const TraceTable table(std::shared_ptr<const Trace>(std::shared_ptr<const Trace>(), &trace));
    auto row = [&](const std::vector<std::string>& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i) out << (i > 0 ? ";" : "") << CsvField(fields[i]);
        out << "\r\n";
    };
    out << "\xEF\xBB\xBF";
    row(table.Headers());
    std::vector<std::string> fields(static_cast<std::size_t>(table.ColumnCount()));
    for (int r = 0; r < table.RowCount(); ++r) {
        for (int c = 0; c < table.ColumnCount(); ++c) fields[static_cast<std::size_t>(c)] = table.Text(r, c);
        row(fields);
    }
}

// The table rows of the earlier HTML writer; the page around them is the same text in both.
std::string ReferenceHtmlRows(const Trace& trace) {
    const TraceTable table(std::shared_ptr<const Trace>(std::shared_ptr<const Trace>(), &trace));
    std::ostringstream out;
    for (int r = 0; r < table.RowCount(); ++r) {
        out << "<tr>";
        for (int c = 0; c < table.ColumnCount(); ++c) {
            const TraceColumn kind = table.KindOf(c);
            const Mark mark = table.MarkAt(r, c);
            const char* cls = kind == TraceColumn::Cell ? (mark == Mark::Written ? " class=\"w\"" : mark == Mark::Read ? " class=\"r\"" : "")
                              : kind == TraceColumn::Statement ? " class=\"code\""
                              : kind == TraceColumn::Output    ? " class=\"out\""
                                                               : "";
            out << "<td" << cls << '>' << HtmlEscaped(table.ShownText(r, c)) << "</td>";
        }
        out << "</tr>\n";
    }
    return out.str();
}

std::string Between(const std::string& text, const std::string& from, const std::string& to) {
    const auto a = text.find(from);
    const auto b = text.find(to, a);
    return a == std::string::npos || b == std::string::npos ? std::string() : text.substr(a + from.size(), b - a - from.size());
}

struct Program {
    std::string name;
    std::shared_ptr<const Trace> trace;
};

std::vector<Program> Programs() {
    std::vector<Program> programs{{"builtin", RecordBuiltinTrace()}};
    for (const auto& entry : std::filesystem::directory_iterator(ARRAYDEMO_PASCAL_CORPUS)) {
        const SourceFile file = ReadProgramFile(entry.path());
        if (!file.Ok()) continue;
        BuildOptions options;
        options.run.stepLimit = 20000;  // the endless loop's million rows add nothing but time
        const BuiltProgram built = BuildProgram(file.text, options);
        if (built.Ok()) programs.push_back({entry.path().filename().string(), built.trace});
    }
    // With their input, so the tables of tasks that read have their input column; the Python twins write True/False.
    for (const PracticeTask& task : PracticeTasks()) {
        BuildOptions options;
        options.run.input = std::string(task.input);
        programs.push_back({task.file, BuildProgram(task.source, options).trace});
        if (task.pythonSource.empty()) continue;
        options.language = tree::Language::Python;
        programs.push_back({task.file + " (Python)", BuildProgram(task.pythonSource, options).trace});
    }
    return programs;
}

TEST(StreamedExports, AreByteIdenticalToTheTableWriters) {
    const std::vector<Program> programs = Programs();
    ASSERT_GE(programs.size(), 40u);
    for (const Program& p : programs) {
        ASSERT_TRUE(p.trace) << p.name;
        std::ostringstream reference, streamed;
        ReferenceCsv(*p.trace, reference);
        WriteTraceCsv(*p.trace, streamed);
        EXPECT_EQ(streamed.str(), reference.str()) << p.name;

        std::string html;
        StringSink sink(html);
        EXPECT_EQ(WriteTraceHtml(*p.trace, sink), ExportEnd::Done);
        EXPECT_EQ(Between(html, "<tbody>\n", "</tbody>"), ReferenceHtmlRows(*p.trace)) << p.name;
        EXPECT_TRUE(html.ends_with("</tbody>\n</table>\n</body>\n</html>\n")) << p.name;
    }
}

}  // namespace
