// The trace table and its CSV and HTML exports, checked against the built-in run worked out by hand.
#include "trace_export.h"
#include "builtin_trace.h"
#include "demo_support.h"
#include "step_cases.h"
#include "trace_table.h"

#include <algorithm>
#include <map>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

namespace {

using Record = std::vector<std::string>;

// Reads CSV as RFC 4180 does: ';' between fields, CRLF between records, quoted fields may hold anything.
std::vector<Record> ParseCsv(const std::string& text) {
    std::vector<Record> records;
    Record record;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ';') {
            record.push_back(std::exchange(field, {}));
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            record.push_back(std::exchange(field, {}));
            records.push_back(std::exchange(record, {}));
            ++i;
        } else {
            field += c;
        }
    }
    EXPECT_TRUE(field.empty() && record.empty()) << "the last record has no line end";
    return records;
}

const std::string kBom = "\xEF\xBB\xBF";

std::string BuiltinCsv() {
    std::ostringstream out;
    WriteTraceCsv(*RecordBuiltinTrace(), out);
    return out.str();
}

// The statements of the lines a run shows, as a pupil copies them into the table.
const std::map<int, std::string> kStatements = {
    {6, "for i := 0 to 10 do"}, {7, "A[i] := 2 + i;"},    {8, "for i := 0 to 10 do"},
    {9, "write(A[i]:3);"},      {10, "writeln;"},         {11, "for i := 0 to 4 do"},
    {13, "A[i]:=A[10-i]-1;"},   {14, "A[10-i]:=A[i]+3;"}, {16, "for i := 0 to 10 do"},
    {17, "write(A[i]:3);"},
};

TEST(TraceCsv, StartsWithByteOrderMarkAndNamesEveryCell) {
    const std::string csv = BuiltinCsv();
    ASSERT_EQ(csv.substr(0, 3), kBom);
    EXPECT_EQ(csv.substr(3, csv.find("\r\n") - 3),
              "Шаг;Строка;Оператор;i;A[0];A[1];A[2];A[3];A[4];A[5];A[6];A[7];A[8];"
              "A[9];A[10];Вывод");
}

TEST(TraceCsv, HasOneRowPerStepAfterTheHeader) {
    const auto records = ParseCsv(BuiltinCsv().substr(3));
    ASSERT_EQ(records.size(), 1u + kRunSteps);
    for (std::size_t k = 1; k < records.size(); ++k) {
        ASSERT_EQ(records[k].size(), 16u) << "row " << k;
        EXPECT_EQ(records[k][0], std::to_string(k));
    }
}

TEST(TraceCsv, FirstAndLastRowsAsWritten) {
    const std::string csv = BuiltinCsv();
    const std::string unset = ";?!;?!;?!;?!;?!;?!;?!;?!;?!;?!;?!;";
    const std::size_t firstRow = csv.find("\r\n") + 2;
    EXPECT_EQ(csv.substr(firstRow, csv.find("\r\n", firstRow) - firstRow), "1;6;for i := 0 to 10 do;0" + unset);
    const std::size_t lastRow = csv.rfind("\r\n", csv.size() - 3) + 2;
    EXPECT_EQ(csv.substr(lastRow), "87;;;?!" + unset + "Программа закончена...\r\n");
}

class TraceCsvRows : public testing::TestWithParam<StepCase> {};

TEST_P(TraceCsvRows, RowShowsTheStepsLineStatementAndValues) {
    static const auto records = ParseCsv(BuiltinCsv().substr(3));
    const StepCase& c = GetParam();
    const Record& row = records.at(static_cast<std::size_t>(c.calls));
    EXPECT_EQ(row[0], std::to_string(c.calls));
    EXPECT_EQ(row[1], c.line > 0 ? std::to_string(c.line) : "");
    EXPECT_EQ(row[2], c.line > 0 ? kStatements.at(c.line) : "");
    EXPECT_EQ(row[3], c.iCaption);
    const auto cells = Words(c.cells);
    for (std::size_t j = 0; j < cells.size(); ++j) EXPECT_EQ(row[4 + j], cells[j]) << "A[" << j << "]";
}

INSTANTIATE_TEST_SUITE_P(ChosenSteps, TraceCsvRows, testing::ValuesIn(kSteps),
                         [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST(TraceCsv, OutputColumnSpellsTheScreenAndEndsWithTheClosingMessage) {
    const auto records = ParseCsv(BuiltinCsv().substr(3));
    std::string printed;
    for (int k = 1; k < kRunSteps; ++k) printed += records[static_cast<std::size_t>(k)].back();
    EXPECT_EQ(printed, kFirstRow + "\n" + kSecondRow);
    EXPECT_EQ(records[25].back(), "  2");  // the first write(A[i]:3)
    EXPECT_EQ(records[47].back(), "\n");   // writeln
    EXPECT_EQ(records[kRunSteps].back(), "Программа закончена...");
}

struct FieldCase {
    const char* text;
    const char* field;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class CsvFields : public testing::TestWithParam<FieldCase> {};

TEST_P(CsvFields, QuotedOnlyWhenNeeded) { EXPECT_EQ(CsvField(GetParam().text), GetParam().field); }

INSTANTIATE_TEST_SUITE_P(Texts, CsvFields,
                         testing::Values(FieldCase{"  2", "  2"}, FieldCase{"", ""}, FieldCase{"a;b", "\"a;b\""},
                                         FieldCase{"say \"hi\"", "\"say \"\"hi\"\"\""}, FieldCase{"\n", "\"\n\""},
                                         FieldCase{"a\r\nb", "\"a\r\nb\""}, FieldCase{"?!", "?!"}));

// A run of another program: other variables, an array with negative bounds, output with ';' and quotes, a fault.
std::shared_ptr<const Trace> OtherRun() {
    MemoryLayout layout;
    layout.AddScalar("n");
    layout.AddArray("B", -2, 1);
    layout.AddScalar("k");
    TraceBuilder builder({"begin", "  n := 5;", "  write('a;\"b\"');", "  B[n] := 1;"}, layout);
    StepRecord step;
    step.line = 2;
    step.writes = {{0, CellValue::Int(5)}};
    step.marks = {{0, Mark::Written}};
    builder.Add(step);
    step.Clear();
    step.line = 3;
    step.printed = "a;\"b\"";
    builder.Add(step);
    step.Clear();
    step.line = 4;
    step.marks = {{0, Mark::Read}};
    step.printed = "!";
    step.message = "Index out of range";
    step.fault = true;
    builder.Add(step);
    return builder.Finish();
}

TEST(TraceCsv, ColumnsFollowTheProgramsVariables) {
    std::ostringstream out;
    WriteTraceCsv(*OtherRun(), out);
    const auto records = ParseCsv(out.str().substr(3));
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0], (Record{"Шаг", "Строка", "Оператор", "n", "B[-2]", "B[-1]", "B[0]", "B[1]", "k", "Вывод", "Ошибка"}));
    EXPECT_EQ(records[1], (Record{"1", "2", "n := 5;", "5", "?!", "?!", "?!", "?!", "?!", "", ""}));
    EXPECT_EQ(records[2], (Record{"2", "3", "write('a;\"b\"');", "5", "?!", "?!", "?!", "?!", "?!", "a;\"b\"", ""}));
    // A faulty step ends the run: its row carries what it printed, and the message in a column of its own.
    EXPECT_EQ(records[3], (Record{"3", "4", "B[n] := 1;", "5", "?!", "?!", "?!", "?!", "?!", "!", "Index out of range"}));
}

// Counts occurrences of needle in text.
int Count(const std::string& text, const std::string& needle) {
    int n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

// The cells of the body row for step k, split at "<td".
std::vector<std::string> HtmlRow(const std::string& html, int k) {
    std::size_t at = html.find("<tbody>");
    for (int r = 0; r < k; ++r) at = html.find("<tr>", at + 1);
    const std::string row = html.substr(at, html.find("</tr>", at) - at);
    std::vector<std::string> cells;
    for (std::size_t td = row.find("<td"); td != std::string::npos; td = row.find("<td", td + 1))
        cells.push_back(row.substr(td, row.find("</td>", td) - td));
    return cells;
}

TEST(TraceHtml, ListingAboveOneRowPerStepWithMarksAndVisibleOutput) {
    std::ostringstream out;
    WriteTraceHtml(*RecordBuiltinTrace(), out);
    const std::string html = out.str();
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_LT(html.find("  7      A[i] := 2 + i;\n"), html.find("<table>"));
    EXPECT_EQ(Count(html, "<thead>"), 1);
    EXPECT_EQ(Count(html, "<th>"), 16);
    EXPECT_EQ(Count(html.substr(html.find("<tbody>")), "<tr>"), kRunSteps);
    // Step 49, A[i]:=A[10-i]-1 with i = 0: A[0] written, A[10] read, i idle.
    const auto row49 = HtmlRow(html, 49);
    ASSERT_EQ(row49.size(), 16u);
    EXPECT_EQ(row49[3], "<td>0");
    EXPECT_EQ(row49[4], "<td class=\"w\">11");
    EXPECT_EQ(row49[14], "<td class=\"r\">12");
    EXPECT_EQ(row49[2], "<td class=\"code\">A[i]:=A[10-i]-1;");
    EXPECT_EQ(HtmlRow(html, 25)[15], "<td class=\"out\">··2");
    EXPECT_EQ(HtmlRow(html, 47)[15], "<td class=\"out\">¶");
    EXPECT_EQ(HtmlRow(html, kRunSteps)[15], "<td class=\"out\">Программа закончена...");
}

TEST(TraceHtml, EscapesProgramText) {
    EXPECT_EQ(HtmlEscaped("if a<b then s := \"x\" & y>"), "if a&lt;b then s := &quot;x&quot; &amp; y&gt;");
}

// A long synthetic run: step k writes k into cell k % 7 and reads cell (k + 3) % 7.
std::shared_ptr<const Trace> LongRun(int steps) {
    MemoryLayout layout;
    layout.AddArray("C", 1, 7);
    TraceBuilder builder({"C[k mod 7] := k"}, layout);
    StepRecord step;
    for (int k = 1; k <= steps; ++k) {
        step.Clear();
        step.line = 1;
        step.writes = {{k % 7, CellValue::Int(k)}};
        step.marks = {{k % 7, Mark::Written}, {(k + 3) % 7, Mark::Read}};
        builder.Add(step);
    }
    builder.EndRun();
    return builder.Finish();
}

TEST(TraceTableRows, AnyOrderOfLookupsGivesEachStepsFrameValues) {
    const auto trace = LongRun(5000);
    const TraceTable table(trace);
    std::vector<int> rows(static_cast<std::size_t>(table.RowCount()));
    for (int r = 0; r < table.RowCount(); ++r) rows[static_cast<std::size_t>(r)] = r;
    std::shuffle(rows.begin(), rows.end(), std::mt19937(7));
    rows.resize(1500);
    // Then a scroll up and down through more rows than are kept.
    for (int r = 4999; r >= 0; r -= 3) rows.push_back(r);
    for (int r = 0; r < 5000; r += 5) rows.push_back(r);
    for (int r : rows) ASSERT_EQ(table.Values(r), trace->FrameAt(r + 1).values) << "row " << r;
}

TEST(TraceTableRows, MarksAndEndRow) {
    const auto trace = LongRun(300);
    const TraceTable table(trace);
    EXPECT_EQ(table.MarkAt(9, table.ColumnOf(10 % 7)), Mark::Written);
    EXPECT_EQ(table.MarkAt(9, table.ColumnOf(13 % 7)), Mark::Read);
    EXPECT_EQ(table.MarkAt(9, table.ColumnOf(0)), Mark::Idle);
    EXPECT_EQ(table.MarkAt(9, 0), Mark::Idle);
    const int end = table.RowCount() - 1;
    EXPECT_EQ(end, 300);
    EXPECT_EQ(table.Text(end, 1), "");
    EXPECT_EQ(table.Text(end, table.ColumnOf(3)), "?!");
    EXPECT_EQ(table.ShownText(end, table.ColumnCount() - 1), "Программа закончена...");
    EXPECT_THROW(static_cast<void>(table.Text(end + 1, 0)), std::out_of_range);
}

// The table's fields cut for a row are the start of the whole field and its mark; a field that fits is whole, in
// every column and on every row, the failed step's (its printed text, its message) as much as any.
TEST(TraceTableRows, CutFieldsStartAsTheWholeFieldAndEndWithTheMark) {
    MemoryLayout layout;
    layout.AddScalar("i");
    TraceBuilder builder({"for i := 1 to 3 do write(i:30, ' ', 'ж')", "A[i] := 0"}, layout);
    for (int k = 1; k <= 3; ++k) {
        StepRecord step;
        step.line = 1;
        step.writes = {{0, CellValue::Int(k)}};
        step.printed = std::string(29, ' ') + std::to_string(k) + " ж" + (k < 3 ? "\n" : "");
        builder.Add(step);
    }
    StepRecord failed;
    failed.line = 2;
    failed.printed = "жжжжжжжжжжж";
    failed.fault = true;
    failed.message = "индекс 4 вне границ массива A[1..3]";
    builder.Add(failed);
    const TraceTable table(builder.Finish());
    for (int r = 0; r < table.RowCount(); ++r) {
        for (int c = 0; c < table.ColumnCount(); ++c) {
            const std::string whole = table.ShownText(r, c);
            EXPECT_EQ(table.ShownText(r, c, 1000), whole) << r << ", " << c;
            const std::string cut = table.ShownText(r, c, 9);
            if (cut == whole) continue;
            ASSERT_TRUE(cut.ends_with(kCutMark)) << r << ", " << c << ": " << cut;
            const std::string start = cut.substr(0, cut.size() - kCutMark.size());
            EXPECT_TRUE(whole.starts_with(start) && start.size() < whole.size()) << r << ", " << c << ": " << cut;
        }
    }
    EXPECT_EQ(table.ShownText(3, table.ColumnCount() - 1, 1000), "индекс 4 вне границ массива A[1..3]");
}

}  // namespace
