// Rows of the trace table, rebuilt from the trace a block at a time.
#include "trace_table.h"

#include <algorithm>
#include <stdexcept>

namespace {

// A read's text without the blanks it skipped before its first number.
std::string_view SkippedBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos ? text : text.substr(first);
}

std::string_view TrimmedView(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto from = text.find_first_not_of(blanks);
    if (from == std::string_view::npos) return {};
    return text.substr(from, text.find_last_not_of(blanks) - from + 1);
}

}  // namespace

TraceTable::TraceTable(std::shared_ptr<const Trace> trace, const CellNames& names) : trace_(std::move(trace)) {
    if (!trace_) throw std::invalid_argument("no trace");
    headers_ = {"Шаг", "Строка", "Оператор"};
    const int cells = trace_->Layout().CellCount();
    for (int cell = 0; cell < cells; ++cell)
        headers_.push_back(names.size() == static_cast<std::size_t>(cells) ? names[static_cast<std::size_t>(cell)] : trace_->Layout().CellName(cell));
    input_ = trace_->ConsumedInput();
    if (input_) headers_.emplace_back("Ввод");
    outputColumn_ = static_cast<int>(headers_.size());
    headers_.emplace_back("Вывод");
    if (FaultRow() >= 0) headers_.emplace_back("Ошибка");
}

int TraceTable::FaultRow() const {
    const int n = trace_->StepCount();
    return n > 0 && trace_->KindAt(n) == FrameKind::Fault ? n - 1 : -1;
}

TraceColumn TraceTable::KindOf(int column) const {
    if (column < 0 || column >= ColumnCount()) throw std::out_of_range("no such column");
    if (column == 0) return TraceColumn::Step;
    if (column == 1) return TraceColumn::Line;
    if (column == 2) return TraceColumn::Statement;
    if (column == outputColumn_) return TraceColumn::Output;
    if (column > outputColumn_) return TraceColumn::Fault;
    return input_ && column == outputColumn_ - 1 ? TraceColumn::Input : TraceColumn::Cell;
}

int TraceTable::CellOf(int column) const { return KindOf(column) == TraceColumn::Cell ? column - kCellsFrom : -1; }

void TraceTable::CheckRow(int row) const {
    if (row < 0 || row >= RowCount()) throw std::out_of_range("no such row");
}

const TraceTable::Block& TraceTable::BlockOf(int row) const {
    CheckRow(row);
    const int first = row - row % kRowsPerBlock;
    auto found = std::find_if(blocks_.begin(), blocks_.end(), [first](const Block& b) { return b.first == first; });
    if (found != blocks_.end()) {
        blocks_.splice(blocks_.begin(), blocks_, found);
        return blocks_.front();
    }
    // Start from the block before when it is at hand (scrolling down), else rebuild the step's frame.
    Block block{first, {}, {}, {}, -1};
    auto before = std::find_if(blocks_.begin(), blocks_.end(),
                               [first](const Block& b) { return b.first == first - kRowsPerBlock; });
    if (first == 0) {
        block.before = trace_->Initial().values;
    } else if (before != blocks_.end()) {
        RowValues(*before, first - 1, block.before);
    } else {
        block.before = trace_->ValuesAt(first);  // after step `first`, i.e. row first - 1
    }
    const int last = std::min(first + kRowsPerBlock, RowCount());
    block.rowEnds.reserve(static_cast<std::size_t>(last - first));
    for (int r = first; r < last; ++r) {
        if (trace_->KindAt(r + 1) == FrameKind::Ended) {
            block.endRow = r;
        } else {
            const StepWrites writes = trace_->WritesAt(r + 1);
            block.writes.insert(block.writes.end(), writes.begin(), writes.end());
        }
        block.rowEnds.push_back(block.writes.size());
    }
    blocks_.push_front(std::move(block));
    if (blocks_.size() > kBlocksKept) blocks_.pop_back();
    return blocks_.front();
}

void TraceTable::RowValues(const Block& block, int row, std::vector<CellValue>& into) const {
    if (row == block.endRow) {
        into.assign(block.before.size(), trace_->Layout().Unassigned());  // the end resets every cell
        return;
    }
    into.assign(block.before.begin(), block.before.end());
    const std::size_t end = block.rowEnds[static_cast<std::size_t>(row - block.first)];
    for (std::size_t i = 0; i < end; ++i) into[static_cast<std::size_t>(block.writes[i].cell)] = block.writes[i].value;
}

const std::vector<CellValue>& TraceTable::Values(int row) const {
    if (row == rowValuesRow_) return rowValues_;
    const Block& block = BlockOf(row);
    rowValuesRow_ = -1;  // stays unset if anything below throws
    RowValues(block, row, rowValues_);
    rowValuesRow_ = row;
    return rowValues_;
}

Mark TraceTable::MarkAt(int row, int column) const {
    CheckRow(row);
    const int cell = CellOf(column);
    if (cell < 0) return Mark::Idle;
    for (const auto& m : trace_->MarksAt(row + 1))
        if (m.cell == cell) return m.mark;
    return Mark::Idle;
}

std::string TraceTable::Output(int row) const {
    CheckRow(row);
    if (trace_->KindAt(row + 1) == FrameKind::Ended) return std::string(kClosingMessage);
    return std::string(trace_->PrintedAt(row + 1));
}

std::string TraceTable::Text(int row, int column) const {
    CheckRow(row);
    const int line = trace_->LineAt(row + 1);
    const auto& listing = trace_->Listing();
    switch (KindOf(column)) {
    case TraceColumn::Step: return std::to_string(row + 1);
    case TraceColumn::Line: return line > 0 ? std::to_string(line) : std::string();
    case TraceColumn::Statement:
        return line > 0 && line <= static_cast<int>(listing.size())
                   ? Trimmed(listing[static_cast<std::size_t>(line - 1)])
                   : std::string();
    case TraceColumn::Cell: return trace_->Layout().Text(Values(row)[static_cast<std::size_t>(CellOf(column))]);
    case TraceColumn::Input: return std::string(trace_->InputAt(row + 1));
    case TraceColumn::Output: return Output(row);
    case TraceColumn::Fault: return row == FaultRow() ? trace_->FaultMessage() : std::string();
    }
    return {};
}

std::string TraceTable::ShownText(int row, int column) const {
    std::string text = Text(row, column);
    const TraceColumn kind = KindOf(column);
    if (kind == TraceColumn::Input) return ShownInput(text);
    if (kind == TraceColumn::Output && trace_->KindAt(row + 1) != FrameKind::Ended) return VisibleOutput(text);
    return text;
}

std::string TraceTable::ShownText(int row, int column, std::size_t maxBytes) const {
    CheckRow(row);
    bool cut = false;
    std::string shown;
    const auto& listing = trace_->Listing();
    const int line = trace_->LineAt(row + 1);
    switch (KindOf(column)) {
    case TraceColumn::Statement:
        if (line > 0 && line <= static_cast<int>(listing.size()))
            shown = CutText(TrimmedView(listing[static_cast<std::size_t>(line - 1)]), maxBytes, cut);
        break;
    case TraceColumn::Input: shown = VisibleOutput(CutText(SkippedBlanks(trace_->InputAt(row + 1)), maxBytes, cut)); break;
    case TraceColumn::Output:
        if (trace_->KindAt(row + 1) != FrameKind::Ended) {  // a failed step's message has its own column
            shown = VisibleOutput(CutText(trace_->PrintedAt(row + 1), maxBytes, cut));
            break;
        }
        [[fallthrough]];
    default: {
        const std::string whole = ShownText(row, column);
        shown = CutText(whole, maxBytes, cut);
    }
    }
    if (cut) shown += kCutMark;
    return shown;
}

std::string_view CutText(std::string_view text, std::size_t maxBytes, bool& cut) {
    cut = text.size() > maxBytes;
    if (!cut) return text;
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;  // not inside a character
    return text.substr(0, end);
}

std::string ShownInput(std::string_view text) {
    // The blanks and line ends skipped before the first number are not what the step read.
    return VisibleOutput(SkippedBlanks(text));
}

std::string Trimmed(std::string_view text) { return std::string(TrimmedView(text)); }

std::string VisibleOutput(std::string_view printed) {
    std::string shown;
    for (char c : printed) {
        if (c == ' ') {
            shown += "·";
        } else if (c == '\n') {
            shown += "¶";
        } else {
            shown += c;
        }
    }
    return shown;
}
