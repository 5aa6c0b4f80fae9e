// One runner for programs shaped like the exam's Pascal (declared scalars and tables, counting loops, if, case,
// while, repeat): it runs КуМир programs, and it models how C++, Basic and the others would compute the same tree,
// so that a translation's differences show at the step where they happen. The semantics are named, not guessed.
#pragma once

#include "run.h"
#include "trace.h"
#include "tree.h"

#include <string>
#include <vector>

namespace kumir {

using namespace tree;

// What an integer operation may give: Pascal computes in 64 bits and checks the range when a 32-bit variable is
// assigned; КуМир and Basic stop on any 32-bit overflow; C++'s int overflow is undefined; Python's integers have
// no bound (modelled to 64 bits).
enum class Overflow : std::uint8_t { Pascal, Error, Undefined, Unbounded };
// div and mod: towards zero (Pascal, C++, Basic), rounding down (Python), rounding down by a positive divisor only (КуМир).
enum class Division : std::uint8_t { Truncate, Floor, FloorPositive };
// Reading what was never assigned: 0 (Pascal's globals, Basic), an error (КуМир, Python), undefined (C++'s locals).
enum class Unassigned : std::uint8_t { Zero, Error, Undefined };
// The counting loop's variable once the loop is over: its last value, or one step past the bound (and assigned
// even when the loop runs no pass), as C++'s for and Basic's FOR leave it.
enum class LoopEnd : std::uint8_t { LastValue, PastBound };
enum class ReadLine : std::uint8_t { AsWritten, Never, Always };

struct Semantics {
    Language language = Language::Pascal;
    Overflow overflow = Overflow::Pascal;
    Division division = Division::Truncate;
    Unassigned scalars = Unassigned::Zero;
    Unassigned elements = Unassigned::Zero;
    LoopEnd loopEnd = LoopEnd::LastValue;
    // After reading: the rest of the line is skipped as the statement says (readln, not read), never (C++'s cin >>,
    // КуМир's ввод), or always (Basic's INPUT reads a whole line).
    ReadLine rest = ReadLine::AsWritten;
    bool zeroAtEnd = false;      // a read past the end of the input gives 0 (Free Pascal), not an error
    bool basicTruth = false;     // true is -1 and and/or/not work bit by bit on it, both sides always computed
    bool boundEachPass = false;  // C++'s for tests its bound anew after every pass; the others compute it once
    bool boundsChecked = true;   // C++'s arrays are not checked: an index outside is undefined
    bool has64Bits = true;       // КуМир and the exam's Basic have no 64-bit integers
    bool widths = true;          // write(x:3) pads; the languages printed without widths lose the blanks
    bool basicNumbers = false;   // PRINT puts a blank before a number that is not negative and one after every number
    ValueWords words = kPascalWords;
    std::string trueText = "TRUE", falseText = "FALSE";  // how write/print prints a boolean
};

// The semantics of each language as its translation is written.
Semantics SemanticsOf(Language language);

// A place where the modelled language computes something else than the reference one: one sentence for a pupil.
struct Note {
    int step = 0;
    int line = 0;
    std::string text;
};

struct ModelRun {
    RunResult run;
    std::vector<Note> notes;  // in order of steps
};

// Runs a checked Pascal-shaped tree (Pascal's or КуМир's) under target's semantics. With a reference, every
// operation whose result the reference language computes otherwise adds a note.
ModelRun RunModel(const Program& program, const std::vector<std::string>& listing, const MemoryLayout& layout,
                  const std::vector<int>& initialBlock, const Semantics& target, const Semantics* reference = nullptr,
                  const RunOptions& options = {});

// The memory of a Pascal-shaped program: scalars first, then arrays and grids, each in the order declared; firstCell
// is set on every symbol. An error (and a partial layout) when they take more than maxCells cells together.
MemoryLayout PlaceSymbols(Program& program, ValueWords words, int maxCells, std::vector<Diagnostic>& errors);

// The source's lines as the listing shows them, ended by LF, CR or CRLF.
std::vector<std::string> ListingLines(std::string_view source);

// The lines shown before a run: the table declarations and the top-level statements that change tables.
std::vector<int> InitialBlock(const Program& program);

// How languages are named in sentences: "в Паскале", "в Python", "в C++", "в КуМире", "в Бейсике".
std::string InLanguage(Language language);

}  // namespace kumir
