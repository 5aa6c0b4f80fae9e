// Exam papers print fragments: a few statements, the arrays and their bounds named in the task's text. A fragment
// is wrapped into a whole program with its variables declared; the listing keeps the fragment's own lines.
#pragma once

#include "pascal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pascal {

// One declared name: an array or grid with its bounds, a scalar of a type, or a constant.
struct Declaration {
    enum class Kind : std::uint8_t { Scalar, Array, Grid, Constant };
    Kind kind = Kind::Scalar;
    std::string name;
    Type type = Type::Integer;  // integer, int64 or boolean; an array's element type
    std::int32_t low = 0, high = 0;
    std::int32_t low2 = 0, high2 = 0;
    std::int64_t value = 0;  // a constant's
    // How the program declares it: "A: array[1..10] of integer", "N = 10".
    std::string Pascal() const;
};

// The arrays a task's text names with their bounds, in order: "A[1..10]", "A[0..10, 0..10]", "Dat[-5..5]".
// Cyrillic letters that look Latin (А, В, С, ...) are read as the Latin ones the program uses.
std::vector<Declaration> ArraysInTaskText(std::string_view text);

// One declaration as written on a command line or in a dialog: "A[1..10]", "A[0..10, 0..10] of int64",
// "s: int64", "f: boolean", "N = 10". Nothing when it is not one.
std::optional<Declaration> ParseDeclaration(std::string_view text);

// True when the text is statements without the program's frame (no "begin ... end." at its end).
bool IsFragment(std::string_view source);

// A name a fragment uses: with one index (an array), two (a grid) or none (a scalar), as first written.
struct FragmentName {
    std::string name;
    int indexes = 0;
    Pos pos;  // where it is first used with an index, or first used
};
// The names a fragment uses, in order of first use: what must be declared around it.
std::vector<FragmentName> NamesInFragment(std::string_view fragment);

struct WrappedFragment {
    std::string program;      // the whole program: header, declarations, "begin", the fragment, "end."
    int firstLine = 0;        // the program's line holding the fragment's line 1
    int fragmentLines = 0;
    std::vector<Declaration> declared;  // everything the program declares, the scalars taken as integers included
    std::vector<Diagnostic> errors;     // an array used without known bounds, a name used both ways; fragment lines
    bool Ok() const { return errors.empty(); }
    // The fragment's line for a line of the program, 0 for the lines wrapped around it.
    int FragmentLine(int programLine) const {
        const int line = programLine - firstLine + 1;
        return line >= 1 && line <= fragmentLines ? line : 0;
    }
};

// Finds the names the fragment uses: each one written with an index is an array whose bounds must be among the
// declarations, every other one is a scalar, of its declared type or integer. Constants and scalars may be
// declared too.
WrappedFragment WrapFragment(std::string_view fragment, const std::vector<Declaration>& declarations);

// Compiles a wrapped fragment so that its listing, steps, blocks and error positions are the fragment's own lines.
Compilation CompileFragment(const WrappedFragment& wrapped);

}  // namespace pascal
