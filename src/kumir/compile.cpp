// Compiling: tokens, the checked tree, then what the display needs (listing, memory layout, initial block).
#include "kumir.h"
#include "lexer.h"
#include "machine.h"
#include "parser.h"

#include <algorithm>

namespace kumir {
namespace {

std::vector<std::string> SplitLines(std::string_view source) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < source.size()) {
        std::size_t nl = source.find_first_of("\r\n", from);
        if (nl == std::string_view::npos) nl = source.size();
        lines.emplace_back(source.substr(from, nl - from));
        if (nl + 1 < source.size() && source[nl] == '\r' && source[nl + 1] == '\n') ++nl;
        from = nl + 1;
    }
    return lines;
}

// Scalars first, then tables, each in the order of description, as for Pascal.
MemoryLayout Place(Program& p, std::vector<Diagnostic>& errors) {
    MemoryLayout layout;
    layout.SetWords(kKumirWords);
    long cells = 0;
    for (Symbol& s : p.symbols) {
        if (s.kind != SymbolKind::Scalar) continue;
        s.firstCell = layout.CellCount();
        layout.AddScalar(s.name);
        ++cells;
    }
    for (Symbol& s : p.symbols) {
        if (s.kind == SymbolKind::Scalar) continue;
        const long rows = static_cast<long>(s.high) - s.low + 1;
        const long columns = s.kind == SymbolKind::Grid ? static_cast<long>(s.high2) - s.low2 + 1 : 1;
        cells += rows * columns;
        if (cells > kMaxCells) {
            errors.push_back({s.pos, "все величины вместе занимают больше " + std::to_string(kMaxCells) + " ячеек"});
            return layout;
        }
        s.firstCell = layout.CellCount();
        if (s.kind == SymbolKind::Grid) layout.AddGrid(s.name, s.low, s.high, s.low2, s.high2);
        else layout.AddArray(s.name, s.low, s.high);
    }
    return layout;
}

bool IsElement(const std::unique_ptr<Expr>& e) { return e && e->kind == ExprKind::Index; }

bool WritesTable(const Stmt& s) {
    if (s.kind == StmtKind::Assign && IsElement(s.target)) return true;
    if (s.kind == StmtKind::Read && std::any_of(s.targets.begin(), s.targets.end(), IsElement)) return true;
    if (s.body && WritesTable(*s.body)) return true;
    if (s.elseBody && WritesTable(*s.elseBody)) return true;
    return std::any_of(s.list.begin(), s.list.end(), [](const auto& inner) { return WritesTable(*inner); });
}

std::vector<int> InitialBlock(const Program& p) {
    std::vector<int> lines;
    for (const Symbol& s : p.symbols)
        if (s.kind != SymbolKind::Scalar)
            for (int l = s.firstLine; l <= s.lastLine; ++l) lines.push_back(l);
    for (const auto& s : p.body)
        if (WritesTable(*s))
            for (int l = s->pos.line; l <= s->lastLine; ++l) lines.push_back(l);
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

bool Reads(const Stmt& s) {
    if (s.kind == StmtKind::Read) return true;
    if ((s.body && Reads(*s.body)) || (s.elseBody && Reads(*s.elseBody))) return true;
    return std::any_of(s.list.begin(), s.list.end(), [](const auto& inner) { return Reads(*inner); });
}

}  // namespace

Compilation Compile(std::string_view source) {
    Compilation c;
    if (source.starts_with("\xEF\xBB\xBF")) source.remove_prefix(3);
    c.listing = SplitLines(source);
    auto tokens = Tokenize(source, c.errors);
    auto program = std::make_unique<Program>(Parse(tokens, c.errors));
    MemoryLayout layout = Place(*program, c.errors);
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
