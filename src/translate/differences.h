// Where a translation computes something else than its source. We know it by running: the translation into
// Pascal, Python or КуМир through our own front end, the C++ and Basic ones through the model of those languages
// (kumir::RunModel); both runs are compared write by write and character by character, and the first place they
// part is named by the source's step. The sentence that explains it comes from the model, which notes every
// operation the two languages compute differently.
#pragma once

#include "run.h"
#include "translate.h"

#include <string>
#include <string_view>
#include <vector>

namespace translate {

struct Difference {
    enum class Kind : std::uint8_t {
        Values,        // another value is written or printed, or one run stops where the other does not
        LoopVariable,  // only a counting loop's variable ends elsewhere (C++ and Basic leave it past the bound)
        Spacing,       // the same values are printed with other blanks
        Untranslated,  // the language cannot say this statement
    };
    Kind kind = Kind::Values;
    int step = 0;        // the source's step where the runs first part (0 when not run)
    int sourceLine = 0;
    int line = 0;        // the translation's line
    std::string text;    // one sentence a pupil understands
};

struct Comparison {
    std::vector<tree::Diagnostic> errors;  // the source does not compile
    Translation translation;
    std::vector<Difference> differences;   // empty when the translation runs as the source does
    bool Ok() const { return errors.empty(); }
    bool Equivalent() const { return Ok() && differences.empty(); }
};

// Compiles and runs the source, translates it and runs the translation on the same input.
Comparison Compare(std::string_view source, Language sourceLanguage, Language target, const tree::RunOptions& options = {});

// The text --translate prints after a translation with differences: one line each,
// "строка 7 (шаг 12): В Python −7 // 2 = −4, а в Паскале −7 div 2 = −3".
std::string DifferenceLines(const Comparison& comparison);

}  // namespace translate
