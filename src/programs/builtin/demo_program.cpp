// The display operations of the built-in program's steps, recorded as what the display means.
#include "demo_program.h"

#include <cstdio>
#include <stdexcept>

void DemoProgram::ShowValue(int cell, std::int32_t value, StepRecord& step) {
    step.writes.push_back({cell, CellValue::Int(value)});
    MarkCellWritten(cell);
}

void DemoProgram::MarkCell(int cell, int mark) {
    if (mark < -1 || mark > 1) return;  // not a mark: nothing changes
    marks_.at(static_cast<std::size_t>(cell)) = static_cast<Mark>(mark);
}

void DemoProgram::ClearArrayMarks() {
    for (int j = 0; j < kArraySize; ++j) MarkCellIdle(CellOfA(j));
}

void DemoProgram::ColorArrayCells(IndexSet cells, int mark) {
    for (int j = 0; j < kArraySize; ++j) {
        if (cells.Contains(j)) MarkCell(CellOfA(j), mark);
    }
}

void DemoProgram::AssignI(std::int32_t value, StepRecord& step) {
    x_i = value;
    ShowValue(kCellI, value, step);
}

void DemoProgram::IncrementI(StepRecord& step) {
    x_i = x_i + 1;
    ShowValue(kCellI, x_i, step);
}

void DemoProgram::StoreA(int index, std::int32_t value, StepRecord& step) {
    // at(): an index outside the array throws instead of corrupting memory.
    A.at(static_cast<std::size_t>(index)) = value;
    step.writes.push_back({CellOfA(index), CellValue::Int(value)});
}

// Format("%3d", v): right-aligned in a field of three, wider when the value needs it.
void DemoProgram::ScreenWrite(std::int32_t value) {
    char buf[16];
    const int n = std::snprintf(buf, sizeof buf, "%3d", static_cast<int>(value));
    screen_.append(buf, static_cast<std::size_t>(n));
}

void DemoProgram::Report(StepRecord& step, std::size_t printedFrom) const {
    step.line = line_;
    step.block.clear();
    for (int k = 1; k <= 255; ++k) {
        if (block_.Contains(k)) step.block.push_back(k);
    }
    step.marks.clear();
    for (std::size_t c = 0; c < marks_.size(); ++c) {
        if (marks_[c] != Mark::Idle) step.marks.push_back({static_cast<int>(c), marks_[c]});
    }
    if (printedFrom > screen_.size()) throw std::logic_error("the screen was cleared in the middle of a run");
    step.printed = screen_.substr(printedFrom);
    step.nextLabel = NextStep;
}
