// The trace table: one row per step of a run, with the line, its statement, every cell's value and the output.
#pragma once

#include "trace.h"

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A language's names for the cells, in cell order (A[3], A(3), a[3]); empty for the layout's own.
using CellNames = std::vector<std::string>;

// What a column of the table holds.
enum class TraceColumn { Step, Line, Statement, Cell, Input, Output, Fault };

// Row r (0-based) is step r + 1 of the run; the cells show their values after that step, as the memory
// panel does. The run's end row (the closing message) therefore shows every cell reset to "?!", no line
// and no statement, and the closing message as its output. A run that fails has a column of its own for the
// fault's message, filled on the failing row only: the message is never part of the output. Values are rebuilt on demand,
// a block of rows at a time, so a run of a million steps costs nothing until its rows are looked at. A block keeps
// the values before its first row and each row's writes, not a copy of every cell for every row: a jump in a table
// of many cells then costs a few writes per row instead of all the cells.
class TraceTable {
public:
    explicit TraceTable(std::shared_ptr<const Trace> trace, const CellNames& names = {});

    const Trace& GetTrace() const { return *trace_; }
    int RowCount() const { return trace_->StepCount(); }
    int ColumnCount() const { return static_cast<int>(headers_.size()); }
    // "Шаг", "Строка", "Оператор", one per memory cell named as the layout names it (or as names does), "Ввод" when the program
    // reads anything, "Вывод", and "Ошибка" when the run fails.
    const std::vector<std::string>& Headers() const { return headers_; }
    // The row of the step that failed, -1 when the run did not fail.
    int FaultRow() const;
    TraceColumn KindOf(int column) const;
    // The memory cell a Cell column shows, -1 for other columns.
    int CellOf(int column) const;
    // The column showing a memory cell.
    int ColumnOf(int cell) const { return kCellsFrom + cell; }

    // The text of a field; the input as consumed and the output exactly as printed ("\n" for writeln).
    std::string Text(int row, int column) const;
    // The text as a reader sees it in a table: blanks and line breaks a step read or printed made visible (those a
    // read skipped before its first number left out).
    // Messages (the closing one, a fault's) stay as they are.
    std::string ShownText(int row, int column) const;
    // The same cut for a screen: a field longer than maxBytes bytes ends with kCutMark before the character that
    // would pass it. Costs no more than maxBytes, however long the field.
    std::string ShownText(int row, int column, std::size_t maxBytes) const;
    // The values of every cell after the row's step; valid until the next call.
    const std::vector<CellValue>& Values(int row) const;
    // What the row's step did to a Cell column's cell; Idle for other columns.
    Mark MarkAt(int row, int column) const;
    // What the row's step printed; the closing message for the end row.
    std::string Output(int row) const;

    // Rows kept built at most, in blocks.
    static constexpr int kRowsPerBlock = 64;
    static constexpr std::size_t kBlocksKept = 64;

private:
    static constexpr int kCellsFrom = 3;
    int outputColumn_ = 0;
    struct Block {
        int first = 0;                        // the block's first row
        std::vector<CellValue> before;        // the values before its first row's step
        std::vector<StepRecord::Write> writes;  // every row's writes, in row order
        std::vector<std::size_t> rowEnds;     // where each row's writes end in writes
        int endRow = -1;                      // the run's end row, which resets every cell, when in this block
    };
    const Block& BlockOf(int row) const;
    // The values after one of a block's rows, into a vector whose storage is reused.
    void RowValues(const Block& block, int row, std::vector<CellValue>& into) const;
    void CheckRow(int row) const;

    std::shared_ptr<const Trace> trace_;
    std::vector<std::string> headers_;
    bool input_ = false;  // the run read something: the table has an input column
    mutable std::list<Block> blocks_;  // most recently used first
    mutable std::vector<CellValue> rowValues_;  // the last row asked for
    mutable int rowValuesRow_ = -1;
};

// Ends a field cut for a screen.
inline constexpr std::string_view kCutMark = "…";
// The first at most maxBytes bytes of text, ending before a character; cut tells whether anything was left out.
std::string_view CutText(std::string_view text, std::size_t maxBytes, bool& cut);

// A listing line without its surrounding blanks and tabs.
std::string Trimmed(std::string_view text);
// Printed text made visible for a table: a blank as "·", a line break as "¶", so "  2" reads "··2".
std::string VisibleOutput(std::string_view printed);
// What a step read, as the table shows it: without the blanks skipped before the first number.
std::string ShownInput(std::string_view text);
