// Cell histories from the trace: the last write up to the shown step, and the reads of that value since.
#include "cell_history.h"

namespace {
// A tooltip stays a few lines long: of many steps the first few and the last are named, and how many there are.
constexpr std::size_t kFirstNamed = 8;
constexpr std::size_t kLastNamed = 2;

std::string StepList(const std::vector<int>& steps) {
    std::string text = steps.size() == 1 ? "шаге " : "шагах ";
    const bool many = steps.size() > kFirstNamed + kLastNamed + 1;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (many && i == kFirstNamed) {
            text += ", …";
            i = steps.size() - kLastNamed;
        }
        if (i > 0) text += ", ";
        text += std::to_string(steps[i]);
    }
    if (many) text += " — всего шагов: " + std::to_string(steps.size());
    return text;
}
}  // namespace

std::string AbsentText(const MemoryLayout& layout, int cell) {
    return layout.VariableOf(cell).shape == Shape::List ? "за концом списка, элемента нет" : "ещё не присвоено";
}

std::string CellHistory(const Player& player, int cell) {
    const Frame& frame = player.Shown();
    if (player.Step() == 0 || frame.kind == FrameKind::Ended) return {};
    const Trace& trace = player.GetTrace();
    const CellValue& value = frame.values.at(static_cast<std::size_t>(cell));
    if (value.absent) return trace.Layout().CellName(cell) + ": " + AbsentText(trace.Layout(), cell);
    std::string text = trace.Layout().CellName(cell) + " = " + trace.Layout().Text(value) + ": ";
    if (!value.known) return text + "ещё не записано";
    const int written = trace.LastWriteBefore(cell, frame.step);
    text += "записано на шаге " + std::to_string(written) + " (строка " + std::to_string(trace.LineAt(written)) + ")";
    const std::vector<int> reads = trace.ReadsBetween(cell, written, frame.step);
    if (!reads.empty()) text += "; прочитано на " + StepList(reads);
    return text;
}
