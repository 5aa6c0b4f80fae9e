// Compiling: tokens, the checked tree, then what the display needs (listing, memory layout, initial block); running
// through the shared runner with Basic's semantics.
#include "basic.h"
#include "lexer.h"
#include "machine.h"
#include "parser.h"

#include <algorithm>

namespace basic {

Compilation Compile(std::string_view source) {
    Compilation c;
    if (source.starts_with("\xEF\xBB\xBF")) source.remove_prefix(3);
    c.listing = kumir::ListingLines(source);
    auto tokens = Tokenize(source, c.errors);
    auto program = std::make_unique<Program>(Parse(tokens, c.errors));
    MemoryLayout layout = kumir::PlaceSymbols(*program, {"-1", "0"}, kMaxCells, c.errors);
    std::stable_sort(c.errors.begin(), c.errors.end(), [](const Diagnostic& a, const Diagnostic& b) {
        return a.pos.line != b.pos.line ? a.pos.line < b.pos.line : a.pos.column < b.pos.column;
    });
    if (!c.errors.empty()) return c;
    c.layout = std::move(layout);
    c.initialBlock = kumir::InitialBlock(*program);
    c.program = std::move(program);
    return c;
}

RunResult Run(const Compilation& compilation, const RunOptions& options) {
    const kumir::Semantics semantics = kumir::SemanticsOf(Language::Basic);
    return kumir::RunModel(*compilation.program, compilation.listing, compilation.layout, compilation.initialBlock,
                           semantics, nullptr, options)
        .run;
}

}  // namespace basic
