// Compiling: tokens, tree, checks, then what the display needs (listing, memory layout, initial block).
#include "checker.h"
#include "evaluation_order.h"
#include "lexer.h"
#include "parser.h"
#include "pascal.h"

#include <algorithm>

namespace pascal {
namespace {

std::vector<std::string> SplitLines(std::string_view source) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < source.size()) {
        std::size_t nl = source.find('\n', from);
        if (nl == std::string_view::npos) nl = source.size();
        std::string_view line = source.substr(from, nl - from);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        from = nl + 1;
    }
    return lines;
}

bool IsElement(const std::unique_ptr<Expr>& e) { return e->kind == ExprKind::Index; }

bool WritesArray(const Stmt& s) {
    if (s.kind == StmtKind::Assign && IsElement(s.target)) return true;
    if (s.kind == StmtKind::Read && std::any_of(s.targets.begin(), s.targets.end(), IsElement)) return true;
    if (s.kind == StmtKind::Call && IsElement(s.callArgs.front())) return true;
    if (s.body && WritesArray(*s.body)) return true;
    if (s.elseBody && WritesArray(*s.elseBody)) return true;
    if (std::any_of(s.arms.begin(), s.arms.end(), [](const CaseArm& arm) { return WritesArray(*arm.body); })) return true;
    return std::any_of(s.list.begin(), s.list.end(), [](const auto& inner) { return WritesArray(*inner); });
}

void AddLines(std::vector<int>& lines, int first, int last) {
    for (int l = first; l <= last; ++l) lines.push_back(l);
}

// Before a run the eye goes to where the arrays are declared and to the statements that fill or change them.
std::vector<int> InitialBlock(const Program& p) {
    std::vector<int> lines;
    for (const Symbol& s : p.symbols)
        if (s.kind == SymbolKind::Array || s.kind == SymbolKind::Grid) AddLines(lines, s.firstLine, s.lastLine);
    for (const auto& s : p.body)
        if (WritesArray(*s)) AddLines(lines, s->pos.line, s->lastLine);
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

MemoryLayout LayoutOf(const Program& p) {
    MemoryLayout layout;
    for (const Symbol& s : p.symbols)
        if (s.kind == SymbolKind::Scalar) layout.AddScalar(s.name);
    for (const Symbol& s : p.symbols) {
        if (s.kind == SymbolKind::Array) layout.AddArray(s.name, s.low, s.high);
        if (s.kind == SymbolKind::Grid) layout.AddGrid(s.name, s.low, s.high, s.low2, s.high2);
    }
    return layout;
}

bool Reads(const Stmt& s) {
    if (s.kind == StmtKind::Read) return true;
    if ((s.body && Reads(*s.body)) || (s.elseBody && Reads(*s.elseBody))) return true;
    if (std::any_of(s.arms.begin(), s.arms.end(), [](const CaseArm& arm) { return Reads(*arm.body); })) return true;
    return std::any_of(s.list.begin(), s.list.end(), [](const auto& inner) { return Reads(*inner); });
}

}  // namespace

bool ReadsInput(const Compilation& compilation) {
    if (!compilation.Ok()) return false;
    const auto& body = compilation.program->body;
    return std::any_of(body.begin(), body.end(), [](const auto& s) { return Reads(*s); });
}

Compilation Compile(std::string_view source) {
    Compilation c;
    c.listing = SplitLines(source.starts_with("\xEF\xBB\xBF") ? source.substr(3) : source);
    auto tokens = Tokenize(source, c.errors);
    auto program = std::make_unique<Program>(Parse(tokens, c.errors));
    Check(*program, c.errors);
    std::stable_sort(c.errors.begin(), c.errors.end(), [](const Diagnostic& a, const Diagnostic& b) {
        return a.pos.line != b.pos.line ? a.pos.line < b.pos.line : a.pos.column < b.pos.column;
    });
    if (!c.errors.empty()) return c;
    SetEvaluationOrder(program->body);
    c.layout = LayoutOf(*program);
    c.initialBlock = InitialBlock(*program);
    c.program = std::move(program);
    return c;
}

}  // namespace pascal
