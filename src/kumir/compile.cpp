// Compiling: tokens, the checked tree, then what the display needs (listing, memory layout, initial block).
#include "kumir.h"
#include "lexer.h"
#include "machine.h"
#include "parser.h"

#include <algorithm>

namespace kumir {
namespace {

bool Reads(const Stmt& s) {
    if (s.kind == StmtKind::Read) return true;
    if ((s.body && Reads(*s.body)) || (s.elseBody && Reads(*s.elseBody))) return true;
    return std::any_of(s.list.begin(), s.list.end(), [](const auto& inner) { return Reads(*inner); });
}

}  // namespace

Compilation Compile(std::string_view source) {
    Compilation c;
    if (source.starts_with("\xEF\xBB\xBF")) source.remove_prefix(3);
    c.listing = ListingLines(source);
    auto tokens = Tokenize(source, c.errors);
    auto program = std::make_unique<Program>(Parse(tokens, c.errors));
    MemoryLayout layout = PlaceSymbols(*program, kKumirWords, kMaxCells, c.errors);
    std::stable_sort(c.errors.begin(), c.errors.end(), [](const Diagnostic& a, const Diagnostic& b) {
        return a.pos.line != b.pos.line ? a.pos.line < b.pos.line : a.pos.column < b.pos.column;
    });
    if (!c.errors.empty()) return c;
    c.layout = std::move(layout);
    c.initialBlock = InitialBlock(*program);
    c.program = std::move(program);
    return c;
}

bool ReadsInput(const Compilation& compilation) {
    if (!compilation.Ok()) return false;
    const auto& body = compilation.program->body;
    return std::any_of(body.begin(), body.end(), [](const auto& s) { return Reads(*s); });
}

RunResult Run(const Compilation& compilation, const RunOptions& options) {
    const Semantics semantics = SemanticsOf(Language::Kumir);
    return RunModel(*compilation.program, compilation.listing, compilation.layout, compilation.initialBlock, semantics,
                    nullptr, options)
        .run;
}

}  // namespace kumir
