// Recording a run compactly and rebuilding any of its frames.
#include "trace.h"

#include <algorithm>
#include <stdexcept>

CellValue CellValue::Big(std::string decimal) {
    CellValue v(0, true, false, ValueType::BigInteger);
    v.digits = std::make_shared<const std::string>(std::move(decimal));
    return v;
}

std::string CellValue::Text(const ValueWords& words) const {
    if (absent) return {};
    if (!known) return "?!";
    switch (type) {
    case ValueType::Boolean: return std::string(value != 0 ? words.trueWord : words.falseWord);
    case ValueType::BigInteger: return digits ? *digits : std::string("?!");
    case ValueType::Integer: break;
    }
    return std::to_string(value);
}

// --- memory layout --------------------------------------------------------------------------------

Variable& MemoryLayout::Append(Variable v) {
    v.firstCell = cells_;
    cells_ += v.CellCount();
    return variables_.emplace_back(std::move(v));
}

void MemoryLayout::AddScalar(std::string name) { Append({std::move(name), Shape::Scalar}); }

void MemoryLayout::AddArray(std::string name, std::int32_t low, std::int32_t high) {
    if (high < low) throw std::invalid_argument("array bounds out of order");
    Append({std::move(name), Shape::Array, low, high});
}

void MemoryLayout::AddGrid(std::string name, std::int32_t low, std::int32_t high, std::int32_t low2, std::int32_t high2) {
    if (high < low || high2 < low2) throw std::invalid_argument("grid bounds out of order");
    Append({std::move(name), Shape::Grid, low, high, 0, low2, high2});
}

void MemoryLayout::AddList(std::string name, int capacity) {
    if (capacity < 0) throw std::invalid_argument("negative list capacity");
    // An empty list still has a row; it just takes no cells.
    Variable v{std::move(name), Shape::List, 0, capacity - 1};
    v.firstCell = cells_;
    cells_ += capacity;
    variables_.push_back(std::move(v));
}

const Variable& MemoryLayout::VariableOf(int cell) const {
    if (cell < 0 || cell >= cells_) throw std::out_of_range("no such memory cell");
    // The last variable starting at or before the cell (an empty list owns no cell, so it is never the one).
    auto it = std::upper_bound(variables_.begin(), variables_.end(), cell,
                               [](int c, const Variable& v) { return c < v.firstCell; });
    return *(it - 1);
}

std::int32_t MemoryLayout::IndexOf(int cell) const {
    const Variable& v = VariableOf(cell);
    return v.IsArray() ? v.low + (cell - v.firstCell) / v.Columns() : 0;
}

std::int32_t MemoryLayout::ColumnOf(int cell) const {
    const Variable& v = VariableOf(cell);
    return v.shape == Shape::Grid ? v.low2 + (cell - v.firstCell) % v.Columns() : 0;
}

std::string MemoryLayout::CellName(int cell) const {
    const Variable& v = VariableOf(cell);
    if (v.shape == Shape::Grid)
        return v.name + "[" + std::to_string(IndexOf(cell)) + "," + std::to_string(ColumnOf(cell)) + "]";
    return v.IsArray() ? v.name + "[" + std::to_string(IndexOf(cell)) + "]" : v.name;
}

int MemoryLayout::CellOf(std::string_view name, std::int32_t index, std::int32_t column) const {
    for (const Variable& v : variables_) {
        if (v.name != name) continue;
        if (!v.IsArray()) return index == 0 && column == 0 ? v.firstCell : -1;
        if (index < v.low || index > v.high) return -1;
        if (v.shape != Shape::Grid) return column == 0 ? v.firstCell + static_cast<int>(index - v.low) : -1;
        if (column < v.low2 || column > v.high2) return -1;
        return v.firstCell + static_cast<int>(index - v.low) * v.Columns() + static_cast<int>(column - v.low2);
    }
    return -1;
}

// --- screen ---------------------------------------------------------------------------------------

std::vector<std::string> ScreenLines(std::string_view output) {
    std::vector<std::string> lines;
    AppendOutput(lines, output);
    return lines;
}

void AppendOutput(std::vector<std::string>& screen, std::string_view text) {
    if (text.empty()) return;
    if (screen.empty()) screen.emplace_back();
    for (std::size_t from = 0;;) {
        const std::size_t nl = text.find('\n', from);
        screen.back().append(text.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from));
        if (nl == std::string_view::npos) break;
        screen.emplace_back();
        from = nl + 1;
    }
}

void AddScreenLine(std::vector<std::string>& screen, std::string_view line) {
    if (!screen.empty() && screen.back().empty()) {
        screen.back() = line;
    } else {
        screen.emplace_back(line);
    }
}

bool Frame::InBlock(int l) const { return std::binary_search(block.begin(), block.end(), l); }

Frame StoppedAt(const Frame& frame, const CellValue& reset) {
    Frame stopped;
    stopped.step = frame.step;
    stopped.kind = FrameKind::Ended;
    stopped.values.assign(frame.values.size(), reset);
    stopped.marks.assign(frame.marks.size(), Mark::Idle);
    stopped.screen = frame.screen;
    AddScreenLine(stopped.screen, kClosingMessage);
    return stopped;
}

void StepRecord::Clear() {
    line = 0;
    block.clear();
    writes.clear();
    marks.clear();
    printed.clear();
    input.clear();
    nextLabel = 0;
    fault = false;
    message.clear();
}

// --- trace ----------------------------------------------------------------------------------------

const Trace::Row& Trace::RowAt(int k) const {
    if (k < 1 || k > StepCount()) throw std::out_of_range("no such step in the run");
    return rows_[static_cast<std::size_t>(k - 1)];
}

int Trace::LineAt(int k) const { return RowAt(k).line; }
FrameKind Trace::KindAt(int k) const { return RowAt(k).kind; }

std::span<const StepRecord::Write> Trace::WritesAt(int k) const {
    const Row& row = RowAt(k);
    return std::span(writes_).subspan(WritesBegin(k), row.writesEnd - WritesBegin(k));
}

std::vector<StepRecord::CellMark> Trace::MarksAt(int k) const {
    const Row& row = RowAt(k);
    std::vector<StepRecord::CellMark> marks;
    for (std::uint32_t i = MarksBegin(k); i < row.marksEnd; ++i)
        marks.push_back({static_cast<int>(marks_[i] >> 2), static_cast<Mark>(static_cast<int>(marks_[i] & 3) - 1)});
    return marks;
}

std::string_view Trace::InputAt(int k) const {
    const Row& row = RowAt(k);
    return std::string_view(input_).substr(InputBegin(k), row.inputEnd - InputBegin(k));
}

std::string_view Trace::PrintedAt(int k) const {
    const Row& row = RowAt(k);
    return std::string_view(output_).substr(OutputBegin(k), row.outputEnd - OutputBegin(k));
}

// Line, block, marks and label of step k; values and screen are carried from the frame before.
void Trace::FillStep(Frame& frame, int k) const {
    const Row& row = RowAt(k);
    frame.step = k;
    frame.kind = row.kind;
    frame.line = row.line;
    frame.block = blocks_[static_cast<std::size_t>(row.block)];
    frame.nextLabel = row.nextLabel;
    frame.faultMessage = row.kind == FrameKind::Fault ? faultMessage_ : std::string();
    std::fill(frame.marks.begin(), frame.marks.end(), Mark::Idle);
    for (const auto& m : MarksAt(k)) frame.marks[static_cast<std::size_t>(m.cell)] = m.mark;
}

void Trace::Advance(Frame& frame) const {
    const int k = frame.step + 1;
    if (RowAt(k).kind == FrameKind::Ended) {
        frame = StoppedAt(frame, layout_.Unassigned());
        frame.step = k;
        return;
    }
    for (const auto& w : WritesAt(k)) frame.values[static_cast<std::size_t>(w.cell)] = w.value;
    AppendOutput(frame.screen, PrintedAt(k));
    FillStep(frame, k);
}

Frame Trace::FrameAt(int k) const {
    RowAt(k);  // throws for a step outside the run
    if (rows_[static_cast<std::size_t>(k - 1)].kind == FrameKind::Ended) {
        Frame f = StoppedAt(k > 1 ? FrameAt(k - 1) : initial_, layout_.Unassigned());
        f.step = k;
        return f;
    }
    const int checkpoint = (k - 1) / kCheckpointEvery;  // full values after step checkpoint * kCheckpointEvery
    Frame frame;
    frame.values = checkpoint == 0 ? std::vector<CellValue>(static_cast<std::size_t>(layout_.CellCount()), layout_.Unassigned())
                                   : checkpoints_[static_cast<std::size_t>(checkpoint - 1)];
    frame.marks.assign(frame.values.size(), Mark::Idle);
    const int from = checkpoint * kCheckpointEvery;  // the step the values stand after
    for (std::uint32_t i = WritesBegin(from + 1); i < RowAt(k).writesEnd; ++i)
        frame.values[static_cast<std::size_t>(writes_[i].cell)] = writes_[i].value;
    frame.screen = ScreenLines(std::string_view(output_).substr(0, RowAt(k).outputEnd));
    FillStep(frame, k);
    return frame;
}

std::vector<CellValue> Trace::FinalValues() const {
    if (rows_.empty()) return std::vector<CellValue>(static_cast<std::size_t>(layout_.CellCount()), layout_.Unassigned());
    const int last = rows_.back().kind == FrameKind::Ended && StepCount() > 1 ? StepCount() - 1 : StepCount();
    return FrameAt(last).values;
}

int Trace::LastWriteBefore(int cell, int k) const {
    for (int s = std::min(k, StepCount()); s >= 1; --s) {
        for (const auto& w : WritesAt(s))
            if (w.cell == cell) return s;
    }
    return 0;
}

std::vector<int> Trace::ReadsBetween(int cell, int from, int to) const {
    std::vector<int> steps;
    for (int s = std::max(from + 1, 1); s <= std::min(to, StepCount()); ++s) {
        for (std::uint32_t i = MarksBegin(s); i < rows_[static_cast<std::size_t>(s - 1)].marksEnd; ++i) {
            if (static_cast<int>(marks_[i] >> 2) == cell && (marks_[i] & 3) == 0) {
                steps.push_back(s);
                break;
            }
        }
    }
    return steps;
}

std::size_t Trace::MemoryBytes() const {
    std::size_t bytes = sizeof(Trace) + rows_.capacity() * sizeof(Row) + writes_.capacity() * sizeof(StepRecord::Write) +
                        marks_.capacity() * sizeof(std::uint32_t) + output_.capacity() + input_.capacity() +
                        faultMessage_.capacity();
    for (const auto& c : checkpoints_) bytes += sizeof(c) + c.capacity() * sizeof(CellValue);
    for (const auto& b : blocks_) bytes += sizeof(b) + b.capacity() * sizeof(int);
    for (const auto& l : listing_) bytes += sizeof(l) + l.capacity();
    return bytes;
}

// --- builder --------------------------------------------------------------------------------------

TraceBuilder::TraceBuilder(std::vector<std::string> listing, MemoryLayout layout, std::vector<int> initialBlock)
    : building_(new Trace), trace_(*building_) {
    trace_.listing_ = std::move(listing);
    trace_.layout_ = std::move(layout);
    const auto cells = static_cast<std::size_t>(trace_.layout_.CellCount());
    trace_.initial_.values.assign(cells, trace_.layout_.Unassigned());
    trace_.initial_.marks.assign(cells, Mark::Idle);
    std::sort(initialBlock.begin(), initialBlock.end());
    trace_.initial_.block = std::move(initialBlock);
    trace_.current_.assign(cells, trace_.layout_.Unassigned());
}

bool TraceBuilder::Ended() const { return !trace_.rows_.empty() && trace_.rows_.back().kind != FrameKind::Step; }

std::int32_t TraceBuilder::BlockIndex(const std::vector<int>& block) {
    auto& blocks = trace_.blocks_;
    // Steps repeat a handful of blocks; the last one used is the likeliest.
    for (std::size_t i = blocks.size(); i-- > 0;) {
        if (blocks[i] == block) return static_cast<std::int32_t>(i);
    }
    blocks.push_back(block);
    std::sort(blocks.back().begin(), blocks.back().end());
    return static_cast<std::int32_t>(blocks.size() - 1);
}

void TraceBuilder::Push(std::int32_t line, std::int32_t block, std::int32_t nextLabel, FrameKind kind) {
    if (Ended()) throw std::logic_error("the run has already ended");
    if (trace_.output_.size() > UINT32_MAX || trace_.writes_.size() > UINT32_MAX || trace_.marks_.size() > UINT32_MAX ||
        trace_.input_.size() > UINT32_MAX)
        throw std::length_error("the run is too long to record");
    trace_.rows_.push_back({line, block, nextLabel, static_cast<std::uint32_t>(trace_.output_.size()),
                            static_cast<std::uint32_t>(trace_.writes_.size()),
                            static_cast<std::uint32_t>(trace_.marks_.size()),
                            static_cast<std::uint32_t>(trace_.input_.size()), kind});
    if (trace_.StepCount() % Trace::kCheckpointEvery == 0) trace_.checkpoints_.push_back(trace_.current_);
}

void TraceBuilder::Add(const StepRecord& step) {
    const int cells = trace_.layout_.CellCount();
    for (const auto& w : step.writes) {
        if (w.cell < 0 || w.cell >= cells) throw std::out_of_range("write to no memory cell");
        trace_.writes_.push_back(w);
        trace_.current_[static_cast<std::size_t>(w.cell)] = w.value;
    }
    for (const auto& m : step.marks) {
        if (m.cell < 0 || m.cell >= cells) throw std::out_of_range("mark on no memory cell");
        if (m.mark == Mark::Idle) continue;
        trace_.marks_.push_back(static_cast<std::uint32_t>(m.cell) << 2 | static_cast<std::uint32_t>(static_cast<int>(m.mark) + 1));
    }
    trace_.output_ += step.printed;
    trace_.input_ += step.input;
    if (step.fault) trace_.faultMessage_ = step.message;
    Push(step.line, BlockIndex(step.block), step.nextLabel, step.fault ? FrameKind::Fault : FrameKind::Step);
}

void TraceBuilder::EndRun() {
    if (Ended()) return;
    Push(0, BlockIndex({}), 0, FrameKind::Ended);
}

std::shared_ptr<const Trace> TraceBuilder::Finish() {
    trace_.current_.clear();
    trace_.current_.shrink_to_fit();
    return std::shared_ptr<const Trace>(std::move(building_));
}
