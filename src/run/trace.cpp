// Recording a run compactly and rebuilding any of its frames.
#include "trace.h"

#include "trace_store.h"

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

void StepWrites::push_back(value_type write) {
    if (size_ < kInline) {
        inline_[size_++] = std::move(write);
        return;
    }
    if (size_ == kInline) more_.assign(inline_.begin(), inline_.end());
    more_.push_back(std::move(write));
    ++size_;
}

namespace {

using trace_store::DecodedStep;
using trace_store::Decoder;
using trace_store::Packed;
using trace_store::Store;

std::vector<CellValue> Unpacked(const std::vector<Packed>& values, const Store& store) {
    std::vector<CellValue> cells;
    cells.reserve(values.size());
    for (const Packed& v : values) cells.push_back(trace_store::Unpack(v, store.pool));
    return cells;
}

// The values after step k (not the end step), replayed from the full state before it; the decoder stops on k.
std::vector<Packed> Replay(const Store& store, Decoder& decoder, int k) {
    const int checkpoint = (k - 1) / store.checkpointEvery;
    std::vector<Packed> values(static_cast<std::size_t>(store.cells), store.unassigned);
    if (checkpoint > 0) {
        const std::uint8_t* p = store.checkpoints[static_cast<std::size_t>(checkpoint - 1)];
        for (Packed& v : values) v = trace_store::GetValue(p);
    }
    decoder.Replay(checkpoint * store.checkpointEvery + 1, k, values);
    return values;
}

// What Stop shows after a frame: the closing message added (when the screen is kept), every cell reset.
Frame Closed(const Frame& frame, WithScreen screen, const CellValue& reset) {
    Frame stopped = StoppedAt(frame, reset);
    if (screen == WithScreen::No) stopped.screen.clear();
    return stopped;
}

}  // namespace

Trace::Trace() = default;
Trace::~Trace() = default;

void Trace::CheckStep(int k) const {
    if (k < 1 || k > StepCount()) throw std::out_of_range("no such step in the run");
}

int Trace::LineAt(int k) const {
    CheckStep(k);
    return store_->shapes[trace_store::StepAt(*store_, k).shape].line;
}

FrameKind Trace::KindAt(int k) const {
    CheckStep(k);
    return store_->shapes[trace_store::StepAt(*store_, k).shape].kind;
}

StepWrites Trace::WritesAt(int k) const {
    CheckStep(k);
    const DecodedStep& step = trace_store::StepAt(*store_, k);
    StepWrites writes;
    for (const auto& w : step.Writes()) writes.push_back({w.cell, trace_store::Unpack(w.value, store_->pool)});
    return writes;
}

std::vector<StepRecord::CellMark> Trace::MarksAt(int k) const {
    CheckStep(k);
    const DecodedStep& step = trace_store::StepAt(*store_, k);
    const auto& codes = store_->shapes[step.shape].marks;
    std::vector<StepRecord::CellMark> marks;
    marks.reserve(codes.size());
    for (std::size_t m = 0; m < codes.size(); ++m) marks.push_back({step.MarkCells()[m], codes[m].mark});
    return marks;
}

std::string_view Trace::PrintedAt(int k) const {
    CheckStep(k);
    const DecodedStep& step = trace_store::StepAt(*store_, k);
    return store_->output.View(step.printedBegin, step.printedLength);
}

std::string_view Trace::InputAt(int k) const {
    CheckStep(k);
    const DecodedStep& step = trace_store::StepAt(*store_, k);
    return store_->input.View(step.inputBegin, step.inputLength);
}

bool Trace::ConsumedInput() const { return store_->input.Size() > 0; }

std::string_view Trace::Output() const { return store_->output.Whole(); }

std::uint64_t Trace::OutputEnd(int k) const {
    if (k == 0) return 0;
    const DecodedStep& step = trace_store::StepAt(*store_, k);
    return step.printedBegin + step.printedLength;
}

// The step's own part of its frame: number, kind, line, block, label and marks.
void Trace::ShowStep(Frame& frame, const trace_store::DecodedStep& step) const {
    const trace_store::Shape& shape = store_->shapes[step.shape];
    frame.step = step.step;
    frame.kind = shape.kind;
    frame.line = shape.line;
    frame.block = store_->activeBlocks[static_cast<std::size_t>(shape.block)];
    frame.nextLabel = shape.nextLabel;
    frame.faultMessage = shape.kind == FrameKind::Fault ? faultMessage_ : std::string();
    std::fill(frame.marks.begin(), frame.marks.end(), Mark::Idle);
    for (std::size_t m = 0; m < shape.marks.size(); ++m)
        frame.marks[static_cast<std::size_t>(step.MarkCells()[m])] = shape.marks[m].mark;
}

void Trace::Advance(Frame& frame, WithScreen screen) const {
    const int k = frame.step + 1;
    CheckStep(k);
    const DecodedStep& step = trace_store::StepAt(*store_, k);
    const trace_store::Shape& shape = store_->shapes[step.shape];
    if (shape.kind == FrameKind::Ended) {
        frame = Closed(frame, screen, layout_.Unassigned());
        frame.step = k;
        return;
    }
    for (const auto& w : step.Writes())
        frame.values[static_cast<std::size_t>(w.cell)] = trace_store::Unpack(w.value, store_->pool);
    if (screen == WithScreen::Yes)
        AppendOutput(frame.screen, store_->output.View(step.printedBegin, step.printedLength));
    ShowStep(frame, step);
}

Frame Trace::FrameAt(int k, WithScreen screen) const {
    CheckStep(k);
    if (KindAt(k) == FrameKind::Ended) {
        Frame f = Closed(k > 1 ? FrameAt(k - 1, screen) : initial_, screen, layout_.Unassigned());
        f.step = k;
        return f;
    }
    Decoder decoder(*store_);
    Frame frame;
    frame.values = Unpacked(Replay(*store_, decoder, k), *store_);
    const DecodedStep& step = decoder.Seek(k);
    frame.marks.resize(frame.values.size());
    ShowStep(frame, step);
    if (screen == WithScreen::Yes) {
        const std::uint64_t end = step.printedBegin + step.printedLength;
        frame.screen.reserve(static_cast<std::size_t>(store_->output.LinesUpTo(end)));
        if (end > 0) store_->output.AppendLines(0, end, SIZE_MAX, frame.screen);
    }
    return frame;
}

std::vector<CellValue> Trace::ValuesAt(int k) const {
    if (k == 0) return initial_.values;
    CheckStep(k);
    if (KindAt(k) == FrameKind::Ended)
        return std::vector<CellValue>(static_cast<std::size_t>(layout_.CellCount()), layout_.Unassigned());
    Decoder decoder(*store_);
    return Unpacked(Replay(*store_, decoder, k), *store_);
}

CellValue Trace::ValueAt(int cell, int k) const {
    if (cell < 0 || cell >= layout_.CellCount()) throw std::out_of_range("no such memory cell");
    if (k == 0) return initial_.values[static_cast<std::size_t>(cell)];
    CheckStep(k);
    if (KindAt(k) == FrameKind::Ended) return layout_.Unassigned();
    const int written = LastWriteBefore(cell, k);
    if (written == 0) return initial_.values[static_cast<std::size_t>(cell)];
    const DecodedStep& step = trace_store::StepAt(*store_, written);
    Packed value;
    for (const auto& w : step.Writes())  // a later write to the same cell wins
        if (w.cell == cell) value = w.value;
    return trace_store::Unpack(value, store_->pool);
}

std::vector<CellValue> Trace::FinalValues() const {
    if (StepCount() == 0) return initial_.values;
    const int last = KindAt(StepCount()) == FrameKind::Ended && StepCount() > 1 ? StepCount() - 1 : StepCount();
    return ValuesAt(last);
}

// --- the screen a line at a time ------------------------------------------------------------------

int Trace::ScreenLineCount(int k, bool closed) const {
    if (k != 0) CheckStep(k);
    const std::uint64_t end = OutputEnd(k);
    const auto lines = static_cast<int>(store_->output.LinesUpTo(end));
    if (!closed && (k == 0 || KindAt(k) != FrameKind::Ended)) return lines;
    // The closing message takes over an empty last line.
    return lines > 0 && store_->output.At(end - 1) == '\n' ? lines : lines + 1;
}

std::vector<std::string> Trace::ScreenLinesAt(int k, int first, int count, bool closed) const {
    const int total = ScreenLineCount(k, closed);
    const bool message = closed || (k != 0 && KindAt(k) == FrameKind::Ended);
    // The window [first, first + count) cut to the lines there are.
    const auto to = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(first) + count, total));
    first = std::max(first, 0);
    count = to - first;
    std::vector<std::string> lines;
    if (count <= 0) return lines;
    lines.reserve(static_cast<std::size_t>(count));
    const int fromOutput = std::min(count, (message ? total - 1 : total) - first);
    if (fromOutput > 0)
        store_->output.AppendLines(store_->output.LineStart(static_cast<std::uint64_t>(first)), OutputEnd(k),
                                   static_cast<std::size_t>(fromOutput), lines);
    if (static_cast<int>(lines.size()) < count) lines.emplace_back(kClosingMessage);
    return lines;
}

std::string Trace::ScreenLine(int k, int i, bool closed) const {
    if (i < 0 || i >= ScreenLineCount(k, closed)) throw std::out_of_range("no such line on the screen");
    return ScreenLinesAt(k, i, 1, closed).front();
}

std::vector<std::string> Trace::ScreenTail(int k, int count, bool closed) const {
    const int total = ScreenLineCount(k, closed);
    return ScreenLinesAt(k, std::max(0, total - count), count, closed);
}

std::vector<ScreenLinePart> Trace::ScreenLinesCut(int k, int first, int count, std::size_t maxBytes, bool closed) const {
    const int total = ScreenLineCount(k, closed);
    const bool message = closed || (k != 0 && KindAt(k) == FrameKind::Ended);
    const auto to = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(first) + count, total));
    first = std::max(first, 0);
    count = to - first;
    std::vector<ScreenLinePart> lines;
    if (count <= 0) return lines;
    lines.reserve(static_cast<std::size_t>(count));
    const int fromOutput = std::min(count, (message ? total - 1 : total) - first);
    if (fromOutput > 0)
        store_->output.AppendCutLines(static_cast<std::uint64_t>(first), static_cast<std::size_t>(fromOutput),
                                      OutputEnd(k), maxBytes, lines);
    if (static_cast<int>(lines.size()) < count) {
        std::size_t end = std::min(maxBytes, kClosingMessage.size());
        while (end < kClosingMessage.size() && end > 0 && (static_cast<unsigned char>(kClosingMessage[end]) & 0xC0) == 0x80) --end;
        lines.push_back({std::string(kClosingMessage.substr(0, end)), end < kClosingMessage.size()});
    }
    return lines;
}

int Trace::StepsOnLine(int line) const {
    std::int64_t steps = 0;
    for (const trace_store::Shape& shape : store_->shapes)
        if (shape.line == line && shape.kind != FrameKind::Ended) steps += shape.steps;
    return static_cast<int>(steps);
}

// --- histories ------------------------------------------------------------------------------------

int Trace::LastWriteBefore(int cell, int k) const {
    if (cell < 0 || cell >= layout_.CellCount() || k < 1) return 0;
    return static_cast<int>(store_->Index().writes[static_cast<std::size_t>(cell)].LastAtOrBefore(
        static_cast<std::uint32_t>(std::min(k, StepCount()))));
}

std::vector<int> Trace::ReadsBetween(int cell, int from, int to) const {
    std::vector<int> steps;
    if (cell < 0 || cell >= layout_.CellCount()) return steps;
    const int lo = std::max(from, 0), hi = std::min(to, StepCount());
    if (hi > lo)
        store_->Index().reads[static_cast<std::size_t>(cell)].Between(static_cast<std::uint32_t>(lo),
                                                              static_cast<std::uint32_t>(hi), steps);
    return steps;
}

std::size_t Trace::MemoryBytes() const {
    std::size_t bytes = sizeof(Trace) + store_->Bytes() + initial_.values.capacity() * sizeof(CellValue) +
                        initial_.marks.capacity() + initial_.block.capacity() * sizeof(int) + faultMessage_.capacity();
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
    trace_.store_ = std::make_unique<Store>(trace_.layout_.CellCount());
    const CellValue unassigned = trace_.layout_.Unassigned();
    trace_.store_->unassigned = trace_store::Pack(trace_store::TagOf(unassigned), unassigned, trace_.store_->pool);
    encoder_ = std::make_unique<trace_store::Encoder>(*trace_.store_);
}

TraceBuilder::~TraceBuilder() = default;

void TraceBuilder::Add(const StepRecord& step) {
    if (ended_) throw std::logic_error("the run has already ended");
    const int cells = trace_.layout_.CellCount();
    const auto outside = [cells](int cell) { return static_cast<unsigned>(cell) >= static_cast<unsigned>(cells); };
    for (const auto& w : step.writes)
        if (outside(w.cell)) throw std::out_of_range("write to no memory cell");
    for (const auto& m : step.marks)
        if (outside(m.cell)) throw std::out_of_range("mark on no memory cell");
    const Store& store = *trace_.store_;
    if (store.output.Size() + step.printed.size() > UINT32_MAX || store.input.Size() + step.input.size() > UINT32_MAX ||
        trace_.steps_ == INT32_MAX)
        throw std::length_error("the run is too long to record");
    encoder_->Add(step, step.fault ? FrameKind::Fault : FrameKind::Step);
    if (step.fault) trace_.faultMessage_ = step.message;
    trace_.steps_ = store.steps;
    ended_ = step.fault;
}

void TraceBuilder::EndRun() {
    if (ended_) return;
    StepRecord end;
    encoder_->Add(end, FrameKind::Ended);
    trace_.steps_ = trace_.store_->steps;
    ended_ = true;
}

std::shared_ptr<const Trace> TraceBuilder::Finish() {
    encoder_->Flush();
    encoder_.reset();
    return std::shared_ptr<const Trace>(std::move(building_));
}
