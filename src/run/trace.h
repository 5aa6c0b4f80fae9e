// A run as data: what each step shows (line, block, cell values and marks, output), stored compactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What a step did to a memory cell; the views choose the colours.
enum class Mark : std::int8_t { Read = -1, Idle = 0, Written = 1 };

// A cell's value; a cell not yet assigned in this run shows "?!".
struct CellValue {
    std::int32_t value = 0;
    bool known = false;
    std::string Text() const;
    friend bool operator==(const CellValue&, const CellValue&) = default;
};

// A declared variable: a scalar takes one cell, an array one cell per index from low to high.
struct Variable {
    std::string name;
    bool isArray = false;
    std::int32_t low = 0;
    std::int32_t high = 0;
    int firstCell = 0;
    int CellCount() const { return isArray ? static_cast<int>(high - low + 1) : 1; }
    friend bool operator==(const Variable&, const Variable&) = default;
};

// The program's memory as the panel shows it: variables in declaration order, their cells numbered from 0.
class MemoryLayout {
public:
    MemoryLayout() = default;
    // Appends a variable; its cells follow those of the variables before it.
    void AddScalar(std::string name);
    void AddArray(std::string name, std::int32_t low, std::int32_t high);

    const std::vector<Variable>& Variables() const { return variables_; }
    int CellCount() const { return cells_; }
    // "i", or "A[3]" for an element.
    std::string CellName(int cell) const;
    // The variable a cell belongs to, and the cell's array index (0 for a scalar).
    const Variable& VariableOf(int cell) const;
    std::int32_t IndexOf(int cell) const;
    // The cell of a scalar, or of an array element; -1 when there is none.
    int CellOf(std::string_view name, std::int32_t index = 0) const;
    friend bool operator==(const MemoryLayout&, const MemoryLayout&) = default;

private:
    std::vector<Variable> variables_;
    int cells_ = 0;
};

// How a frame relates to the run.
enum class FrameKind : std::uint8_t {
    Step,   // a step in the middle of the run
    Ended,  // the run is over: the closing message is on the screen, the cells are reset
    Fault,  // the step failed: its line is shown as faulty, the message is the last output; the run is over
};

// Everything the display shows after one step, by meaning.
struct Frame {
    int step = 0;             // 1..N; 0 before any run
    FrameKind kind = FrameKind::Step;
    int line = 0;             // listing line shown, 0 for none
    std::vector<int> block;   // lines of the active block, ascending
    std::vector<CellValue> values;
    std::vector<Mark> marks;
    std::vector<std::string> screen;  // the screen's lines
    std::int32_t nextLabel = 0;       // the step source's label of the step that follows
    bool InBlock(int line) const;
    bool IsRunOver() const { return kind != FrameKind::Step; }
    friend bool operator==(const Frame&, const Frame&) = default;
};

inline constexpr std::string_view kClosingMessage = "Программа закончена...";

// The screen's lines for a program's output text: each '\n' starts a new line; no text, no lines.
std::vector<std::string> ScreenLines(std::string_view output);
// Appends output text to screen lines, as the program printing it would.
void AppendOutput(std::vector<std::string>& screen, std::string_view text);
// Adds a line of its own below everything shown; an empty last line is taken over.
void AddScreenLine(std::vector<std::string>& screen, std::string_view line);
// What the display shows once a run is stopped at frame: the closing message added, every cell reset.
Frame StoppedAt(const Frame& frame);

// What one step did, as a step source reports it.
struct StepRecord {
    struct Write {
        int cell;
        std::int32_t value;
    };
    struct CellMark {
        int cell;
        Mark mark;
    };
    int line = 0;
    std::vector<int> block;
    std::vector<Write> writes;     // in order; a later write to the same cell wins
    std::vector<CellMark> marks;   // the cells not idle after the step
    std::string printed;           // output text the step appended
    std::int32_t nextLabel = 0;
    bool fault = false;            // the step failed; printed holds the message; the run ends here
    void Clear();
};

// One whole run, recorded once. Frames are rebuilt on demand from per-step changes and periodic full states.
class Trace {
public:
    const std::vector<std::string>& Listing() const { return listing_; }
    const MemoryLayout& Layout() const { return layout_; }
    // The display before any run: no line shown, every cell unknown, the given block.
    const Frame& Initial() const { return initial_; }
    // N: the frames of a whole run, the last one ending it.
    int StepCount() const { return static_cast<int>(rows_.size()); }

    // Frame k (1..N): what Start and k-1 Next show.
    Frame FrameAt(int k) const;
    // Turns frame k into frame k+1, touching only what changed (k+1 <= N).
    void Advance(Frame& frame) const;

    // Cheap questions about step k (1..N), without building a frame.
    int LineAt(int k) const;
    FrameKind KindAt(int k) const;
    std::span<const StepRecord::Write> WritesAt(int k) const;
    std::vector<StepRecord::CellMark> MarksAt(int k) const;
    std::string_view PrintedAt(int k) const;
    // The program's whole output text (the closing message is not part of it).
    std::string_view Output() const { return output_; }
    // The values once the run's last real step is done.
    std::vector<CellValue> FinalValues() const;

    // The last step <= k that wrote cell, 0 when none did.
    int LastWriteBefore(int cell, int k) const;
    // Steps in (from, to] that read cell, ascending.
    std::vector<int> ReadsBetween(int cell, int from, int to) const;

    std::size_t MemoryBytes() const;

private:
    friend class TraceBuilder;
    struct Row {
        std::int32_t line;
        std::int32_t block;       // index into blocks_
        std::int32_t nextLabel;
        std::uint32_t outputEnd;  // output_ up to here is on the screen after the step
        std::uint32_t writesEnd;  // writes_ up to here belong to steps up to this one
        std::uint32_t marksEnd;
        FrameKind kind;
    };
    static constexpr int kCheckpointEvery = 256;

    std::uint32_t WritesBegin(int k) const { return k <= 1 ? 0 : rows_[static_cast<std::size_t>(k - 2)].writesEnd; }
    std::uint32_t MarksBegin(int k) const { return k <= 1 ? 0 : rows_[static_cast<std::size_t>(k - 2)].marksEnd; }
    std::uint32_t OutputBegin(int k) const { return k <= 1 ? 0 : rows_[static_cast<std::size_t>(k - 2)].outputEnd; }
    const Row& RowAt(int k) const;
    void FillStep(Frame& frame, int k) const;

    std::vector<std::string> listing_;
    MemoryLayout layout_;
    Frame initial_;
    std::vector<Row> rows_;
    std::vector<std::vector<int>> blocks_;
    std::vector<StepRecord::Write> writes_;
    std::vector<std::uint32_t> marks_;  // cell << 2 | (mark + 1)
    std::string output_;
    // Values after steps kCheckpointEvery, 2*kCheckpointEvery, ...
    std::vector<std::vector<CellValue>> checkpoints_;
    std::vector<CellValue> current_;  // while recording: the values after the last step
};

// Records a run step by step; Finish hands the trace over.
class TraceBuilder {
public:
    TraceBuilder(std::vector<std::string> listing, MemoryLayout layout, std::vector<int> initialBlock = {});
    // Adds one step. A faulty step ends the run: nothing may follow it.
    void Add(const StepRecord& step);
    // Adds the run's last frame, the end as Stop shows it (unless a fault already ended it).
    void EndRun();
    int StepCount() const { return trace_.StepCount(); }
    bool Ended() const;
    std::shared_ptr<const Trace> Finish();

private:
    std::int32_t BlockIndex(const std::vector<int>& block);
    void Push(std::int32_t line, std::int32_t block, std::int32_t nextLabel, FrameKind kind);
    std::unique_ptr<Trace> building_;
    Trace& trace_;
};
