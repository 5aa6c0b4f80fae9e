// A run as data: what each step shows (line, block, cell values and marks, output), stored compactly.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What a step did to a memory cell; the views choose the colours.
enum class Mark : std::int8_t { Read = -1, Idle = 0, Written = 1 };

// What a known value is. Integers beyond 64 bits (Python's) keep their exact decimal digits.
enum class ValueType : std::uint8_t { Integer, Boolean, BigInteger };

// How values are written in the program's language: booleans as TRUE/FALSE, True/False or да/нет.
struct ValueWords {
    std::string_view trueWord = "TRUE";
    std::string_view falseWord = "FALSE";
    friend bool operator==(const ValueWords&, const ValueWords&) = default;
};
inline constexpr ValueWords kPascalWords{"TRUE", "FALSE"};
inline constexpr ValueWords kPythonWords{"True", "False"};

// A cell's value. A cell not yet assigned in this run shows "?!"; an absent cell (a list element past the list's
// current end, a name not yet assigned in a language without declarations) is not part of memory at that moment.
struct CellValue {
    std::int64_t value = 0;  // an integer, or 1/0 for a boolean; for a big integer its low 64 bits
    bool known = false;
    bool absent = false;
    ValueType type = ValueType::Integer;
    std::shared_ptr<const std::string> digits;  // a big integer's exact decimal text, sign included

    CellValue() = default;  // unknown: "?!"
    static CellValue Int(std::int64_t v) { return CellValue(v, true, false, ValueType::Integer); }
    static CellValue Bool(bool b) { return CellValue(b ? 1 : 0, true, false, ValueType::Boolean); }
    static CellValue Big(std::string decimal);
    static CellValue Absent() { return CellValue(0, false, true, ValueType::Integer); }

    // "?!" when unknown, "" when absent, else the value as the language writes it.
    std::string Text(const ValueWords& words = kPascalWords) const;
    friend bool operator==(const CellValue& a, const CellValue& b) {
        if (a.known != b.known || a.absent != b.absent || a.type != b.type) return false;
        if (a.type == ValueType::BigInteger) return a.digits && b.digits && *a.digits == *b.digits;
        return !a.known || a.value == b.value;
    }

private:
    CellValue(std::int64_t v, bool isKnown, bool isAbsent, ValueType t) : value(v), known(isKnown), absent(isAbsent), type(t) {}
};

// How a variable's cells are arranged: one cell; a row indexed low..high; a grid of rows low..high and
// columns low2..high2 (cell order row by row); a list whose length changes (indexes 0..high, the longest it gets).
enum class Shape : std::uint8_t { Scalar, Array, Grid, List };

struct Variable {
    std::string name;
    Shape shape = Shape::Scalar;
    std::int32_t low = 0;
    std::int32_t high = 0;
    int firstCell = 0;
    std::int32_t low2 = 0;
    std::int32_t high2 = 0;
    bool IsArray() const { return shape != Shape::Scalar; }
    int Rows() const { return shape == Shape::Scalar ? 1 : static_cast<int>(high - low + 1); }
    int Columns() const { return shape == Shape::Grid ? static_cast<int>(high2 - low2 + 1) : 1; }
    int CellCount() const { return Rows() * Columns(); }
    friend bool operator==(const Variable&, const Variable&) = default;
};

// The program's memory as the panel shows it: variables in declaration order, their cells numbered from 0.
class MemoryLayout {
public:
    MemoryLayout() = default;
    // Appends a variable; its cells follow those of the variables before it.
    void AddScalar(std::string name);
    void AddArray(std::string name, std::int32_t low, std::int32_t high);
    void AddGrid(std::string name, std::int32_t low, std::int32_t high, std::int32_t low2, std::int32_t high2);
    // A list that is at most capacity long in the run (capacity 0 takes no cells).
    void AddList(std::string name, int capacity);

    const std::vector<Variable>& Variables() const { return variables_; }
    int CellCount() const { return cells_; }
    // "i", "A[3]" for an element, "A[2,3]" for a grid's.
    std::string CellName(int cell) const;
    // The variable a cell belongs to, and the cell's index (0 for a scalar, the row for a grid's cell).
    const Variable& VariableOf(int cell) const;
    std::int32_t IndexOf(int cell) const;
    // A grid cell's column index (0 for any other cell).
    std::int32_t ColumnOf(int cell) const;
    // The cell of a scalar, an array or list element, or a grid element; -1 when there is none.
    int CellOf(std::string_view name, std::int32_t index = 0, std::int32_t column = 0) const;
    // How values are written in the program's language.
    ValueWords Words() const { return words_; }
    void SetWords(ValueWords words) { words_ = words; }
    std::string Text(const CellValue& value) const { return value.Text(words_); }
    // What a cell holds before the run assigns it: unknown ("?!"), or absent in a language without declarations,
    // where a name does not exist before its first assignment.
    void SetCellsStartAbsent(bool absent) { startAbsent_ = absent; }
    CellValue Unassigned() const { return startAbsent_ ? CellValue::Absent() : CellValue{}; }
    friend bool operator==(const MemoryLayout&, const MemoryLayout&) = default;

private:
    Variable& Append(Variable v);
    std::vector<Variable> variables_;
    int cells_ = 0;
    ValueWords words_ = kPascalWords;
    bool startAbsent_ = false;
};

// How a frame relates to the run.
enum class FrameKind : std::uint8_t {
    Step,   // a step in the middle of the run
    Ended,  // the run is over: the closing message is on the screen, the cells are reset
    Fault,  // the step failed: its line is shown as faulty, with the fault's message apart from the output; the run is over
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
    std::string faultMessage;         // why the step failed (Fault frames only); not part of the screen's output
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
// What the display shows once a run is stopped at frame: the closing message added, every cell reset to reset.
Frame StoppedAt(const Frame& frame, const CellValue& reset = CellValue{});

// What one step did, as a step source reports it.
struct StepRecord {
    struct Write {
        int cell;
        CellValue value;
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
    std::string input;             // input text the step consumed (read, readln, input())
    std::int32_t nextLabel = 0;
    bool fault = false;            // the step failed; the run ends here
    std::string message;           // why it failed; printed keeps only what the step printed before
    void Clear();
};

// A step's writes, in order; the first few are held without a heap allocation.
class StepWrites {
public:
    using value_type = StepRecord::Write;
    const value_type* begin() const { return size_ <= kInline ? inline_.data() : more_.data(); }
    const value_type* end() const { return begin() + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const value_type& operator[](std::size_t i) const { return begin()[i]; }
    const value_type& front() const { return begin()[0]; }
    const value_type& back() const { return begin()[size_ - 1]; }
    void push_back(value_type write);

private:
    static constexpr std::size_t kInline = 2;
    std::array<value_type, kInline> inline_{};
    std::vector<value_type> more_;  // all of them, once there are more than kInline
    std::size_t size_ = 0;
};

// A screen line cut to a length, and whether anything was cut off.
struct ScreenLinePart {
    std::string text;
    bool cut = false;
    friend bool operator==(const ScreenLinePart&, const ScreenLinePart&) = default;
};

// Whether a frame carries its screen lines; a view that asks for the lines it shows needs none.
enum class WithScreen : bool { No, Yes };

namespace trace_store {
struct DecodedStep;
struct Store;
class Encoder;
}  // namespace trace_store

// One whole run, recorded once and kept in a few bytes per step: frames are rebuilt on demand from the steps'
// changes and a full state every few thousand steps; each cell's writes and reads, and the output's line starts,
// are indexed, so no question below reads the whole run. Questions about the same or the next step as the last
// one asked on a thread are the cheapest.
class Trace {
public:
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    const std::vector<std::string>& Listing() const { return listing_; }
    const MemoryLayout& Layout() const { return layout_; }
    // The display before any run: no line shown, every cell unknown, the given block.
    const Frame& Initial() const { return initial_; }
    // N: the frames of a whole run, the last one ending it.
    int StepCount() const { return steps_; }

    // Frame k (1..N): what Start and k-1 Next show. It replays at most a few thousand steps from the full state
    // before it; without the screen it costs no more than the values.
    Frame FrameAt(int k, WithScreen screen = WithScreen::Yes) const;
    // Turns frame k into frame k+1, touching only what changed (k+1 <= N).
    void Advance(Frame& frame, WithScreen screen = WithScreen::Yes) const;
    // The values frame k (0..N) shows; one cell's value.
    std::vector<CellValue> ValuesAt(int k) const;
    CellValue ValueAt(int cell, int k) const;

    // Cheap questions about step k (1..N), without building a frame.
    int LineAt(int k) const;
    FrameKind KindAt(int k) const;
    StepWrites WritesAt(int k) const;
    std::vector<StepRecord::CellMark> MarksAt(int k) const;
    std::string_view PrintedAt(int k) const;
    // The input text step k consumed; whether any step consumed some.
    std::string_view InputAt(int k) const;
    bool ConsumedInput() const;
    // The program's whole output text (the closing message and a fault's message are not part of it). A long output
    // is copied into one piece on the first call: views should ask for the screen's lines below instead.
    std::string_view Output() const;
    // Why the run's last step failed; empty when the run did not fail.
    const std::string& FaultMessage() const { return faultMessage_; }
    // The values once the run's last real step is done.
    std::vector<CellValue> FinalValues() const;

    // The screen of frame k (0..N) a line at a time, as FrameAt(k).screen holds it; closed: as Stop shows it, with
    // the closing message below (the run's end step is always closed). Each costs O(log N + the lines' length).
    int ScreenLineCount(int k, bool closed = false) const;
    std::string ScreenLine(int k, int i, bool closed = false) const;
    // The lines of that screen in [first, first + count).
    std::vector<std::string> ScreenLinesAt(int k, int first, int count, bool closed = false) const;
    // Its last count lines (all of them when there are fewer).
    std::vector<std::string> ScreenTail(int k, int count, bool closed = false) const;
    // The lines in [first, first + count), each cut after at most maxBytes bytes (before a character), saying which
    // were cut. A line of any length costs at most maxBytes + 64 KiB.
    std::vector<ScreenLinePart> ScreenLinesCut(int k, int first, int count, std::size_t maxBytes,
                                               bool closed = false) const;

    // How many steps show a listing line (the run's end shows none).
    int StepsOnLine(int line) const;

    // The last step <= k that wrote cell, 0 when none did. O(log N).
    int LastWriteBefore(int cell, int k) const;
    // Steps in (from, to] that read cell, ascending. O(log N + the steps found).
    std::vector<int> ReadsBetween(int cell, int from, int to) const;

    std::size_t MemoryBytes() const;

private:
    friend class TraceBuilder;
    Trace();  // only a builder makes one
    void CheckStep(int k) const;
    std::uint64_t OutputEnd(int k) const;
    void ShowStep(Frame& frame, const trace_store::DecodedStep& step) const;

    std::vector<std::string> listing_;
    MemoryLayout layout_;
    Frame initial_;
    int steps_ = 0;
    std::unique_ptr<trace_store::Store> store_;
    std::string faultMessage_;
};

// Records a run step by step; Finish hands the trace over.
class TraceBuilder {
public:
    TraceBuilder(std::vector<std::string> listing, MemoryLayout layout, std::vector<int> initialBlock = {});
    ~TraceBuilder();
    // Adds one step. A faulty step ends the run: nothing may follow it.
    void Add(const StepRecord& step);
    // Adds the run's last frame, the end as Stop shows it (unless a fault already ended it).
    void EndRun();
    int StepCount() const { return trace_.StepCount(); }
    bool Ended() const { return ended_; }
    std::shared_ptr<const Trace> Finish();

private:
    std::unique_ptr<Trace> building_;
    Trace& trace_;
    std::unique_ptr<trace_store::Encoder> encoder_;
    bool ended_ = false;
};
