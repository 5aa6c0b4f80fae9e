// Coding steps into bytes and back, the shapes of steps, the store of a whole run.
#include "trace_store.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <stdexcept>

namespace trace_store {

namespace {

void PutVarint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

std::uint64_t NextStoreId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

constexpr int RoundUp(int n, int to) { return (n + to - 1) / to * to; }

}  // namespace

// --- values ---------------------------------------------------------------------------------------

std::uint32_t ValuePool::Add(const CellValue& v) {
    // A value copied from cell to cell keeps its digits: one entry serves every copy in a row.
    if (!values_.empty()) {
        const CellValue& last = values_.back();
        if (last.digits == v.digits && last.value == v.value && last.known == v.known && last.absent == v.absent &&
            last.type == v.type)
            return static_cast<std::uint32_t>(values_.size());
    }
    if (values_.size() >= UINT32_MAX - 1) throw std::length_error("too many big values to record");
    values_.push_back(v);
    return static_cast<std::uint32_t>(values_.size());
}

std::size_t ValuePool::Bytes() const {
    std::size_t bytes = values_.size() * sizeof(CellValue);
    for (const CellValue& v : values_)
        if (v.digits) bytes += v.digits->capacity();
    return bytes;
}

Packed Pack(Tag tag, const CellValue& v, ValuePool& pool) {
    Packed p;
    p.tag = tag;
    if (p.tag == kInt) p.value = v.value;
    if (p.tag == kPooled) p.value = pool.Add(v);
    return p;
}

CellValue Unpack(const Packed& p, const ValuePool& pool) {
    switch (p.tag) {
    case kInt: return CellValue::Int(p.value);
    case kFalse: return CellValue::Bool(false);
    case kTrue: return CellValue::Bool(true);
    case kAbsent: return CellValue::Absent();
    case kPooled: return pool.At(static_cast<std::uint32_t>(p.value));
    default: return CellValue{};
    }
}

void PutValue(std::vector<std::uint8_t>& out, const Packed& p) {
    out.push_back(p.tag);
    if (p.tag == kInt) PutVarint(out, Zigzag(p.value));
    if (p.tag == kPooled) PutVarint(out, static_cast<std::uint64_t>(p.value));
}

Packed GetValue(const std::uint8_t*& p) {
    Packed v;
    v.tag = *p++;
    if (v.tag == kInt) v.value = Unzigzag(GetVarint(p));
    if (v.tag == kPooled) v.value = static_cast<std::int64_t>(GetVarint(p));
    return v;
}

std::uint32_t Shape::CellCount() const {
    std::uint32_t n = static_cast<std::uint32_t>(tags.size());
    for (const MarkCode& m : marks) n += m.write < 0 ? 1 : 0;
    return n;
}

// --- store ----------------------------------------------------------------------------------------

Store::Store(int cellCount)
    : cells(cellCount),
      checkpointEvery(std::max(256, RoundUp(4 * cellCount, kGroupSteps))),
      id(NextStoreId()) {}

std::size_t Store::Bytes() const {
    std::size_t bytes = sizeof(Store) + stepBytes.Bytes() + groups.size() * sizeof(Group) +
                        checkpoints.size() * sizeof(void*) + pool.Bytes() + output.Bytes() + input.Bytes();
    if (index_) bytes += index_->Bytes();
    for (const Shape& s : shapes)
        bytes += sizeof(Shape) + s.tags.capacity() + s.marks.capacity() * sizeof(Shape::MarkCode);
    for (const auto& b : activeBlocks) bytes += sizeof(b) + b.capacity() * sizeof(int);
    return bytes;
}

CellIndex::CellIndex(int cells) : writes(static_cast<std::size_t>(cells)), reads(static_cast<std::size_t>(cells)) {}

std::size_t CellIndex::Bytes() const {
    std::size_t bytes = sizeof(CellIndex) + pages.Bytes();
    for (const StepList& l : writes) bytes += sizeof(StepList) + l.DirectoryBytes();
    for (const StepList& l : reads) bytes += sizeof(StepList) + l.DirectoryBytes();
    return bytes;
}

const CellIndex& Store::Index() const {
    std::call_once(indexOnce_, [this] {
        auto index = std::make_unique<CellIndex>(cells);
        Decoder decoder(*this);
        for (int k = 1; k <= steps; ++k) {
            const DecodedStep& step = decoder.Seek(k);
            const auto k32 = static_cast<std::uint32_t>(k);
            for (const auto& w : step.Writes()) index->writes[static_cast<std::size_t>(w.cell)].Append(k32, index->pages);
            const auto& marks = shapes[step.shape].marks;
            for (std::size_t m = 0; m < marks.size(); ++m) {
                if (marks[m].mark == Mark::Read)
                    index->reads[static_cast<std::size_t>(step.MarkCells()[m])].Append(k32, index->pages);
            }
        }
        index_ = std::move(index);
    });
    return *index_;
}

// --- decoding -------------------------------------------------------------------------------------

Decoder::Decoder(const Store& store)
    : store_(store),
      stamps_(store.shapes.size(), 0),
      cellContext_(store.cellSlots, 0),
      valueContext_(store.valueSlots, 0) {}

void Decoder::StartGroupOf(int k) {
    group_ = (k - 1) / Store::kGroupSteps;
    const Group& group = store_.groups[static_cast<std::size_t>(group_)];
    at_ = group.bytes;
    if (++epoch_ == 0) {  // after four billion restarts: forget every stamp rather than trust a stale one
        std::fill(stamps_.begin(), stamps_.end(), 0);
        epoch_ = 1;
    }
    outputEnd_ = group.outputBegin;
    inputEnd_ = group.inputBegin;
    step_.step = group_ * Store::kGroupSteps;
    decoded_ = false;
}

// Decodes the next step (moving on to the next group at a group's end). Kept, it fills step_; else only its
// writes go into `values`.
template <bool Keep>
void Decoder::Decode(Packed* values) {
    if (decoded_ && step_.step % Store::kGroupSteps == 0) StartGroupOf(step_.step + 1);
    const auto id = static_cast<std::uint32_t>(GetVarint(at_));
    const Shape& shape = store_.shapes[id];
    int* cells = cellContext_.data() + shape.cellSlots;
    std::int64_t* integers = valueContext_.data() + shape.valueSlots;
    const std::size_t writes = shape.tags.size(), marks = shape.marks.size();
    if (stamps_[id] != epoch_) {
        std::fill(cells, cells + shape.CellCount(), 0);
        std::fill(integers, integers + writes, 0);
        stamps_[id] = epoch_;
    }
    ++step_.step;
    decoded_ = true;
    kept_ = Keep;
    if constexpr (Keep) {
        step_.shape = id;
        if (step_.writes.size() < writes) step_.writes.resize(writes);
        if (step_.marks.size() < marks) step_.marks.resize(marks);
        step_.writeCount = writes;
        step_.markCount = marks;
    }
    for (std::size_t w = 0; w < writes; ++w) {
        const int cell = cells[w] = static_cast<int>(cells[w] + Unzigzag(GetVarint(at_)));
        Packed v;
        v.tag = shape.tags[w];
        if (v.tag == kInt) {
            v.value = integers[w] = WrappingAdd(integers[w], Unzigzag(GetVarint(at_)));
        } else if (v.tag == kPooled) {
            v.value = static_cast<std::int64_t>(GetVarint(at_));
        }
        if constexpr (Keep) {
            step_.writes[w] = {cell, v};
        } else {
            values[cell] = v;
        }
    }
    std::size_t own = writes;
    for (std::size_t m = 0; m < marks; ++m) {
        const Shape::MarkCode& code = shape.marks[m];
        if (code.write < 0) cells[own] = static_cast<int>(cells[own] + Unzigzag(GetVarint(at_)));
        if constexpr (Keep)
            step_.marks[m] = code.write < 0 ? cells[own] : step_.writes[static_cast<std::size_t>(code.write)].cell;
        if (code.write < 0) ++own;
    }
    const std::uint64_t printed = shape.printed ? GetVarint(at_) : 0;
    const std::uint64_t input = shape.input ? GetVarint(at_) : 0;
    if constexpr (Keep) {
        step_.printedBegin = outputEnd_;
        step_.printedLength = printed;
        step_.inputBegin = inputEnd_;
        step_.inputLength = input;
    }
    outputEnd_ += printed;
    inputEnd_ += input;
}

const DecodedStep& Decoder::Seek(int k) {
    const int group = (k - 1) / Store::kGroupSteps;
    if (group != group_ || k < step_.step || (k == step_.step && !(decoded_ && kept_))) StartGroupOf(k);
    while (step_.step < k) Decode<true>(nullptr);
    return step_;
}

const DecodedStep& Decoder::Replay(int from, int k, std::vector<Packed>& values) {
    StartGroupOf(from);
    while (step_.step < k - 1) Decode<false>(values.data());
    Decode<true>(nullptr);
    for (const auto& w : step_.Writes()) values[static_cast<std::size_t>(w.cell)] = w.value;
    return step_;
}

const DecodedStep& StepAt(const Store& store, int k) {
    // One decoder per thread, for the store asked last: scanning a run step by step decodes each step once.
    thread_local std::uint64_t id = 0;
    thread_local std::unique_ptr<Decoder> decoder;
    if (id != store.id || !decoder) {
        decoder = std::make_unique<Decoder>(store);
        id = store.id;
    }
    return decoder->Seek(k);
}

// --- encoding -------------------------------------------------------------------------------------

Encoder::Encoder(Store& store)
    : store_(store),
      current_(static_cast<std::size_t>(store.cells), store.unassigned),
      untilCheckpoint_(store.checkpointEvery) {}

namespace {

// The write whose cell a mark is on (the first one), -1 for none.
std::int32_t WriteOf(const StepRecord& step, int cell) {
    for (std::size_t j = 0; j < step.writes.size(); ++j)
        if (step.writes[j].cell == cell) return static_cast<std::int32_t>(j);
    return -1;
}

// A block is a handful of lines: comparing them in place beats calling memcmp on every step.
bool SameLines(const std::vector<int>& a, const std::vector<int>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

bool Fits(const Shape& shape, const std::vector<int>& block, const StepRecord& step, FrameKind kind) {
    if (shape.line != step.line || shape.nextLabel != step.nextLabel || shape.kind != kind ||
        shape.printed == step.printed.empty() || shape.input == step.input.empty() ||
        shape.tags.size() != step.writes.size() || !SameLines(block, step.block))
        return false;
    for (std::size_t w = 0; w < step.writes.size(); ++w)
        if (shape.tags[w] != TagOf(step.writes[w].value)) return false;
    std::size_t m = 0;
    for (const auto& mark : step.marks) {
        if (mark.mark == Mark::Idle) continue;
        if (m == shape.marks.size() || shape.marks[m].mark != mark.mark ||
            shape.marks[m].write != WriteOf(step, mark.cell))
            return false;
        ++m;
    }
    return m == shape.marks.size();
}

}  // namespace

std::uint8_t* Encoder::Grow(std::size_t n) {
    const std::size_t capacity = std::max(2 * capacity_, used_ + n + 4096);
    auto bigger = std::make_unique<std::uint8_t[]>(capacity);
    if (used_ > 0) std::memcpy(bigger.get(), buffer_.get(), used_);
    buffer_ = std::move(bigger);
    capacity_ = capacity;
    return buffer_.get() + used_;
}

std::int32_t Encoder::BlockIndex(const std::vector<int>& block) {
    const std::vector<int>* key = &block;
    if (!std::is_sorted(block.begin(), block.end())) {
        sorted_ = block;
        std::sort(sorted_.begin(), sorted_.end());
        key = &sorted_;
    }
    auto& blocks = store_.activeBlocks;
    for (std::size_t i = blocks.size(); i-- > 0;)  // a run repeats a handful of blocks
        if (blocks[i] == *key) return static_cast<std::int32_t>(i);
    blocks.push_back(*key);
    return static_cast<std::int32_t>(blocks.size() - 1);
}

std::uint32_t Encoder::ShapeOf(const StepRecord& step, FrameKind kind) {
    // Loops repeat their shapes in the same order: try the last two that followed the last shape before hashing.
    if (previous_ != UINT32_MAX) {
        for (const std::uint32_t guess : successors_[previous_]) {
            if (guess == UINT32_MAX) continue;
            const Shape& shape = store_.shapes[guess];
            if (Fits(shape, store_.activeBlocks[static_cast<std::size_t>(shape.block)], step, kind)) return guess;
        }
    }
    const std::int32_t block = BlockIndex(step.block);
    key_.clear();
    PutVarint(key_, Zigzag(step.line));
    PutVarint(key_, static_cast<std::uint64_t>(block));
    PutVarint(key_, Zigzag(step.nextLabel));
    const int flags = static_cast<int>(kind) | (step.printed.empty() ? 0 : 4) | (step.input.empty() ? 0 : 8);
    key_.push_back(static_cast<char>(flags));
    PutVarint(key_, step.writes.size());
    for (const auto& w : step.writes) key_.push_back(static_cast<char>(TagOf(w.value)));
    for (const auto& m : step.marks) {
        if (m.mark == Mark::Idle) continue;
        PutVarint(key_, static_cast<std::uint64_t>(WriteOf(step, m.cell) + 1) << 1 | (m.mark == Mark::Written ? 1 : 0));
    }
    if (const auto found = shapeIds_.find(key_); found != shapeIds_.end()) return found->second;

    Shape shape;
    shape.line = step.line;
    shape.block = block;
    shape.nextLabel = step.nextLabel;
    shape.kind = kind;
    shape.printed = !step.printed.empty();
    shape.input = !step.input.empty();
    for (const auto& w : step.writes) shape.tags.push_back(TagOf(w.value));
    for (const auto& m : step.marks)
        if (m.mark != Mark::Idle) shape.marks.push_back({WriteOf(step, m.cell), m.mark});
    shape.cellSlots = store_.cellSlots;
    shape.valueSlots = store_.valueSlots;
    store_.cellSlots += shape.CellCount();
    store_.valueSlots += static_cast<std::uint32_t>(shape.tags.size());
    cellContext_.resize(store_.cellSlots, 0);
    valueContext_.resize(store_.valueSlots, 0);
    stamps_.push_back(0);
    successors_.push_back({UINT32_MAX, UINT32_MAX});
    const auto id = static_cast<std::uint32_t>(store_.shapes.size());
    store_.shapes.push_back(std::move(shape));
    shapeIds_.emplace(key_, id);
    return id;
}

void Encoder::Add(const StepRecord& step, FrameKind kind) {
    const int k = ++store_.steps;
    if ((k - 1) % Store::kGroupSteps == 0) {
        ++epoch_;
        store_.groups.push_back({nullptr, static_cast<std::uint32_t>(store_.output.Size()),
                                 static_cast<std::uint32_t>(store_.input.Size())});
    }
    const std::uint32_t id = ShapeOf(step, kind);
    if (previous_ != UINT32_MAX && successors_[previous_][0] != id) {
        successors_[previous_][1] = successors_[previous_][0];
        successors_[previous_][0] = id;
    }
    previous_ = id;
    ++store_.shapes[id].steps;
    Code(store_.shapes[id], id, step);
    store_.output.Append(step.printed);
    store_.input.Append(step.input);
    if (k % Store::kGroupSteps == 0) EndGroup();
    if (--untilCheckpoint_ == 0) {
        Checkpoint();
        untilCheckpoint_ = store_.checkpointEvery;
    }
}

// The shape's cells and integers as differences from the last step of the same shape in this group, which is
// where decoding can start; the current values follow along.
void Encoder::Code(const Shape& shape, std::uint32_t id, const StepRecord& step) {
    // At most ten bytes for each number the step codes.
    std::uint8_t* const start = Room(10 * (3 + 2 * step.writes.size() + step.marks.size()));
    std::uint8_t* out = PutVarintAt(start, id);
    int* cells = cellContext_.data() + shape.cellSlots;
    std::int64_t* values = valueContext_.data() + shape.valueSlots;
    if (stamps_[id] != epoch_) {
        std::fill(cells, cells + shape.CellCount(), 0);
        std::fill(values, values + shape.tags.size(), 0);
        stamps_[id] = epoch_;
    }
    for (std::size_t w = 0; w < step.writes.size(); ++w) {
        const auto& write = step.writes[w];
        out = PutVarintAt(out, Zigzag(static_cast<std::int64_t>(write.cell) - cells[w]));
        cells[w] = write.cell;
        const Packed packed = Pack(static_cast<Tag>(shape.tags[w]), write.value, store_.pool);
        if (packed.tag == kInt) {
            out = PutVarintAt(out, Zigzag(WrappingSub(packed.value, values[w])));
            values[w] = packed.value;
        } else if (packed.tag == kPooled) {
            out = PutVarintAt(out, static_cast<std::uint64_t>(packed.value));
        }
        current_[static_cast<std::size_t>(write.cell)] = packed;
    }
    std::size_t own = step.writes.size(), m = 0;
    for (const auto& mark : step.marks) {
        if (mark.mark == Mark::Idle) continue;
        if (shape.marks[m++].write < 0) {
            out = PutVarintAt(out, Zigzag(static_cast<std::int64_t>(mark.cell) - cells[own]));
            cells[own++] = mark.cell;
        }
    }
    if (shape.printed) out = PutVarintAt(out, step.printed.size());
    if (shape.input) out = PutVarintAt(out, step.input.size());
    used_ += static_cast<std::size_t>(out - start);
}

void Encoder::EndGroup() {
    if (used_ == 0) return;
    std::uint8_t* bytes = store_.stepBytes.Allocate(used_);
    std::memcpy(bytes, buffer_.get(), used_);
    store_.groups.back().bytes = bytes;
    used_ = 0;
}

void Encoder::Checkpoint() {
    std::vector<std::uint8_t> state;
    state.reserve(current_.size() * 3);
    for (const Packed& v : current_) PutValue(state, v);
    std::uint8_t* bytes = store_.stepBytes.Allocate(state.size());
    if (!state.empty()) std::memcpy(bytes, state.data(), state.size());  // a memory of no cells has an empty state
    store_.checkpoints.push_back(bytes);
}

void Encoder::Flush() { EndGroup(); }

}  // namespace trace_store