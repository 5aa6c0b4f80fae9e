// Fragments from exam papers as programs to play: the declarations as a person writes them, the wrapped build, and
// building any described program, fragment or whole.
#pragma once

#include "build.h"
#include "fragment.h"
#include "program_description.h"

#include <string>
#include <vector>

// Declarations as written on a command line or in a dialog, each read; bad names the first one that is none.
struct ReadDeclarations {
    std::vector<pascal::Declaration> declarations;
    std::string bad;
    bool Ok() const { return bad.empty(); }
};
ReadDeclarations ParseDeclarations(const std::vector<std::string>& texts);
// A declaration written back so that ParseDeclaration reads it: "A[1..10]", "B[0..5] of int64", "s: int64", "N = 10".
std::string DeclarationText(const pascal::Declaration& declaration);
// What to answer for a declaration that cannot be read.
std::string BadDeclarationMessage(const std::string& text);

struct FragmentBuild {
    BuiltProgram built;        // errors in the fragment's own lines: the wrapping's, else the compiler's
    std::string wholeProgram;  // the program around the fragment; empty when it could not be wrapped
};
// Wraps a fragment with its declarations (the first one of a name counts), compiles it onto its own lines and runs it.
FragmentBuild BuildFragment(std::string_view fragment, const std::vector<pascal::Declaration>& declarations,
                            const tree::RunOptions& options);

// Builds what a description describes on its own input (run's input is replaced by it): a fragment through its
// declarations, a whole program as it is. wholeProgram is the fragment's program, empty for a whole one.
FragmentBuild BuildDescribed(const ProgramDescription& program, tree::RunOptions run = {});
