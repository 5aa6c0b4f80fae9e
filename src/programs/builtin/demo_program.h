// The built-in program's variables and the step table that plays it, one step at a time, as meaning.
#pragma once

#include "byte_set.h"
#include "trace.h"

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kArraySize = 11;
// Memory cells of the built-in program: i first, then A[0..10].
inline constexpr int kCellI = 0;
constexpr int CellOfA(int index) { return 1 + index; }

class DemoProgram {
public:
    // The demonstrated variables; never reset, as the program's own memory is not.
    std::int32_t x_i = 0;
    std::array<std::int32_t, kArraySize> A{};
    // Label of the step that the next ExecuteNextStep performs.
    std::int32_t NextStep = 0;

    // Performs the step NextStep names and reports what it shows; a label outside the table does nothing.
    // Returns whether a step was performed.
    bool ExecuteNextStep(StepRecord& step);
    // The last step ended the run, as Stop does.
    bool RunEnded() const { return ended_; }

private:
    // What the steps show, carried from one step to the next as a display would carry it.
    int line_ = 0;
    LineSet block_;
    std::array<Mark, 1 + kArraySize> marks_{};
    std::string screen_;
    bool ended_ = false;

    // Display operations of the steps.
    void HighlightLine(int line) { line_ = line; }
    void MarkCodeBlock(LineSet lines) { block_ = lines; }
    void ShowValue(int cell, std::int32_t value, StepRecord& step);
    void MarkCell(int cell, int mark);
    void MarkCellRead(int cell) { MarkCell(cell, -1); }
    void MarkCellIdle(int cell) { MarkCell(cell, 0); }
    void MarkCellWritten(int cell) { MarkCell(cell, 1); }
    void ClearArrayMarks();
    void MarkArrayRead(IndexSet cells) { ColorArrayCells(cells, -1); }
    void MarkArrayWritten(IndexSet cells) { ColorArrayCells(cells, 1); }
    void ColorArrayCells(IndexSet cells, int mark);

    // The statements "i := v" and "i := i + 1" as the memory cells show them.
    void AssignI(std::int32_t value, StepRecord& step);
    void IncrementI(StepRecord& step);
    // A[index] := value, shown in its cell.
    void StoreA(int index, std::int32_t value, StepRecord& step);
    std::int32_t ReadA(int index) const { return A.at(static_cast<std::size_t>(index)); }

    // The screen: what write and writeln print; a run's output starts on a cleared screen.
    void ScreenClear() { screen_.clear(); }
    void ScreenWrite(std::int32_t value);
    void ScreenNewLine() { screen_ += '\n'; }
    // The end of the run: Stop's display follows from the frame before.
    void EndRun() { ended_ = true; }

    void Report(StepRecord& step, std::size_t printedFrom) const;
};
