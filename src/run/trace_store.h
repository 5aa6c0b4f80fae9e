// How a trace is kept: steps coded in a few bytes each, a full state now and then, the output with its line starts,
// and (once asked for) the steps that wrote and read each cell. Only the trace's own files use this header.
#pragma once

#include "trace.h"
#include "trace_blocks.h"
#include "trace_text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace trace_store {

// --- values ---------------------------------------------------------------------------------------

// How a value is coded; the common ones need no payload or a single integer. Anything else (big integers, and
// any combination of fields the constructors do not make) is kept whole in a pool, referred to by number.
enum Tag : std::uint8_t { kUnknown, kInt, kFalse, kTrue, kAbsent, kPooled };

struct Packed {
    std::int64_t value = 0;  // the integer for kInt, the pool's number (from 1) for kPooled
    std::uint8_t tag = kUnknown;
};

class ValuePool {
public:
    std::uint32_t Add(const CellValue& v);  // index + 1
    const CellValue& At(std::uint32_t index) const { return values_[index - 1]; }
    std::size_t Bytes() const;

private:
    std::deque<CellValue> values_;
};

inline Tag TagOf(const CellValue& v) {
    if (v.digits == nullptr && v.known && !v.absent) {
        if (v.type == ValueType::Integer) return kInt;
        if (v.type == ValueType::Boolean && (v.value == 0 || v.value == 1)) return v.value == 0 ? kFalse : kTrue;
        return kPooled;
    }
    if (v.digits != nullptr || v.type != ValueType::Integer || v.value != 0 || v.known) return kPooled;
    return v.absent ? kAbsent : kUnknown;
}
// A value whose tag is known (TagOf).
Packed Pack(Tag tag, const CellValue& v, ValuePool& pool);
CellValue Unpack(const Packed& p, const ValuePool& pool);
// A whole value with its tag, for full states.
void PutValue(std::vector<std::uint8_t>& out, const Packed& p);
Packed GetValue(const std::uint8_t*& p);

// --- the steps' shapes ----------------------------------------------------------------------------

// Everything about a step except its cells, values and text lengths. A run repeats a few dozen shapes, so a
// step codes its shape as a number, and its cells and integers as differences from the last step of that shape.
struct Shape {
    struct MarkCode {
        std::int32_t write;  // the write whose cell the mark is on, -1 for a cell of its own
        Mark mark;
    };
    std::int32_t line = 0;
    std::int32_t block = 0;
    std::int32_t nextLabel = 0;
    FrameKind kind = FrameKind::Step;
    bool printed = false;
    bool input = false;
    std::vector<std::uint8_t> tags;  // one per write
    std::vector<MarkCode> marks;
    std::uint32_t steps = 0;        // how many steps of the run have this shape
    std::uint32_t cellSlots = 0;    // first of this shape's cells in the coding context: writes, then own marks
    std::uint32_t valueSlots = 0;   // first of its written integers
    std::uint32_t CellCount() const;
};

// --- one step decoded -----------------------------------------------------------------------------

struct DecodedStep {
    struct Write {
        int cell;
        Packed value;
    };
    int step = 0;
    std::uint32_t shape = 0;
    std::span<const Write> Writes() const { return {writes.data(), writeCount}; }
    std::span<const int> MarkCells() const { return {marks.data(), markCount}; }  // one per mark of the shape
    std::uint64_t printedBegin = 0, printedLength = 0;
    std::uint64_t inputBegin = 0, inputLength = 0;

    // Grown, never shrunk: decoding a step allocates nothing once the longest step has been seen.
    std::vector<Write> writes;
    std::vector<int> marks;
    std::size_t writeCount = 0, markCount = 0;
};

// --- the store ------------------------------------------------------------------------------------

// 64 steps coded together: a question about one step decodes at most the 63 before it.
struct Group {
    const std::uint8_t* bytes = nullptr;
    std::uint32_t outputBegin = 0;
    std::uint32_t inputBegin = 0;
};

// Each cell's write and read steps. Recording does not need them and a run played from the command line never
// asks: they are built in one pass over the steps on the first question about a cell's history.
struct CellIndex {
    explicit CellIndex(int cells);
    Blocks pages{64 * 1024};
    std::vector<StepList> writes;  // per cell
    std::vector<StepList> reads;
    std::size_t Bytes() const;
};

struct Store {
    explicit Store(int cells);
    static constexpr int kGroupSteps = 64;

    int cells;
    // Steps between full states: four per cell (a multiple of kGroupSteps, at least 256), so that a state costs
    // under a byte per step and rebuilding a frame decodes about as many steps as it has cells.
    int checkpointEvery;
    int steps = 0;
    std::uint64_t id;  // tells one store from another in the decoding caches
    Packed unassigned;  // what every cell holds before the run writes it
    std::vector<Shape> shapes;
    std::uint32_t cellSlots = 0, valueSlots = 0;
    std::deque<Group> groups;
    std::deque<const std::uint8_t*> checkpoints;  // values after steps checkpointEvery, 2 * checkpointEvery, ...
    Blocks stepBytes{256 * 1024};
    ValuePool pool;
    Text output;
    Text input;
    std::vector<std::vector<int>> activeBlocks;  // the lines of each active block, ascending

    const CellIndex& Index() const;
    std::size_t Bytes() const;

private:
    mutable std::once_flag indexOnce_;
    mutable std::unique_ptr<CellIndex> index_;
};

// Decodes steps from the start of a group on; holds the coding context the encoder held.
class Decoder {
public:
    explicit Decoder(const Store& store);
    // Positions before the first step of step k's group.
    void StartGroupOf(int k);
    int Step() const { return step_.step; }
    // Step k, decoded onwards from the step decoded last when k lies ahead of it in the same group.
    const DecodedStep& Seek(int k);
    // Applies the writes of steps from..k to values (from the first of a group) and returns step k decoded.
    const DecodedStep& Replay(int from, int k, std::vector<Packed>& values);

private:
    template <bool Keep>
    void Decode(Packed* values);

    const Store& store_;
    const std::uint8_t* at_ = nullptr;
    int group_ = -1;
    bool decoded_ = false;  // step_.step has been decoded
    bool kept_ = false;     // and step_ holds it
    std::uint32_t epoch_ = 0;
    std::vector<std::uint32_t> stamps_;  // per shape: the epoch its context was last reset in
    std::vector<int> cellContext_;
    std::vector<std::int64_t> valueContext_;
    std::uint64_t outputEnd_ = 0, inputEnd_ = 0;
    DecodedStep step_;
};

// Step k decoded through a small per-thread cache, so that questions about the same or the next step are cheap.
const DecodedStep& StepAt(const Store& store, int k);

// Records steps into a store.
class Encoder {
public:
    explicit Encoder(Store& store);
    void Add(const StepRecord& step, FrameKind kind);
    void Flush();

private:
    std::uint32_t ShapeOf(const StepRecord& step, FrameKind kind);
    std::int32_t BlockIndex(const std::vector<int>& block);
    void Code(const Shape& shape, std::uint32_t id, const StepRecord& step);
    void EndGroup();
    void Checkpoint();
    // Where n more bytes of the group being coded go.
    std::uint8_t* Room(std::size_t n) { return used_ + n <= capacity_ ? buffer_.get() + used_ : Grow(n); }
    std::uint8_t* Grow(std::size_t n);

    Store& store_;
    std::unique_ptr<std::uint8_t[]> buffer_;  // the bytes of the group being coded
    std::size_t capacity_ = 0, used_ = 0;
    std::string key_;                  // the shape of the step being coded
    std::unordered_map<std::string, std::uint32_t> shapeIds_;
    std::vector<std::array<std::uint32_t, 2>> successors_;  // per shape: the last two shapes that followed it
    std::uint32_t previous_ = UINT32_MAX;
    std::vector<std::uint32_t> stamps_;
    std::vector<int> cellContext_;
    std::vector<std::int64_t> valueContext_;
    std::vector<int> sorted_;      // a block given out of order, sorted
    std::vector<Packed> current_;  // every cell's value after the last step
    int untilCheckpoint_;
    std::uint32_t epoch_ = 0;  // the group being coded, from 1
};

}  // namespace trace_store