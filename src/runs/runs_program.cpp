// Runs without their traces, and the parameter found through the program tree (where the front end says the value
// is written), then changed in the text as a new variant changes a constant.
#include "runs_program.h"

#include "question.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>

namespace {

using tree::Expr;
using tree::ExprKind;
using tree::Stmt;
using tree::StmtKind;

void ForEachStatement(const Stmt& s, const std::function<void(const Stmt&)>& visit) {
    visit(s);
    for (const auto& inner : s.list) ForEachStatement(*inner, visit);
    if (s.body) ForEachStatement(*s.body, visit);
    if (s.elseBody) ForEachStatement(*s.elseBody, visit);
    for (const auto& arm : s.arms) ForEachStatement(*arm.body, visit);
}

void ForEachStatement(const tree::Program& program, const std::function<void(const Stmt&)>& visit) {
    for (const auto& s : program.body) ForEachStatement(*s, visit);
}

bool SameName(const std::string& a, const std::string& b, bool caseless) {
    if (!caseless) return a == b;
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool Names(const std::unique_ptr<Expr>& e, const std::string& name, bool caseless) {
    return e && e->kind == ExprKind::Name && SameName(e->text, name, caseless);
}

// The statements that give the variable a value: assignments, a loop over it, a read into it, inc and dec.
std::vector<const Stmt*> WritesOf(const tree::Program& program, const std::string& name, bool caseless) {
    std::vector<const Stmt*> writes;
    ForEachStatement(program, [&](const Stmt& s) {
        bool writes_ = Names(s.target, name, caseless) || Names(s.variable, name, caseless);
        for (const auto& t : s.targets) writes_ = writes_ || Names(t, name, caseless);
        if (s.kind == StmtKind::Call && !s.callArgs.empty() && (s.name == "inc" || s.name == "dec"))
            writes_ = writes_ || Names(s.callArgs.front(), name, caseless);
        if (writes_) writes.push_back(&s);
    });
    return writes;
}

// A number as written, with a sign or without.
bool IsLiteral(const Expr& e) {
    if (e.kind == ExprKind::Number) return e.text.empty();
    return e.kind == ExprKind::Unary && (e.op == tree::Op::Neg || e.op == tree::Op::Plus) && e.left &&
           e.left->kind == ExprKind::Number && e.left->text.empty();
}

// The byte offset of a line and column (columns count characters; a byte order mark is not one).
std::optional<std::size_t> OffsetOf(const std::string& source, tree::Pos pos) {
    std::size_t at = source.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    for (int line = 1; line < pos.line; ++line) {
        at = source.find('\n', at);
        if (at == std::string::npos) return std::nullopt;
        ++at;
    }
    for (int column = 1; column < pos.column; ++column) {
        if (at >= source.size() || source[at] == '\n') return std::nullopt;
        ++at;
        while (at < source.size() && (static_cast<unsigned char>(source[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

// The literal starting at the offset: a sign, blanks, decimal digits; its value must be the one the tree holds.
std::optional<ParameterSite> LiteralAt(const std::string& source, std::size_t at) {
    std::size_t end = at;
    bool negative = false;
    if (end < source.size() && (source[end] == '-' || source[end] == '+')) {
        negative = source[end] == '-';
        ++end;
        while (end < source.size() && (source[end] == ' ' || source[end] == '\t')) ++end;
    }
    const std::size_t digits = end;
    while (end < source.size() && std::isdigit(static_cast<unsigned char>(source[end]))) ++end;
    if (end == digits || (end < source.size() && (std::isalnum(static_cast<unsigned char>(source[end])) || source[end] == '_')))
        return std::nullopt;
    std::int64_t value = 0;
    const auto [stop, error] = std::from_chars(source.data() + digits, source.data() + end, value);
    if (error != std::errc() || stop != source.data() + end) return std::nullopt;
    return ParameterSite{{}, at, end - at, negative ? -value : value};
}

// Python's reads of several numbers from one line (a, b = map(int, input().split()); a = list(map(...))).
InputLayout LayoutOf(const CompiledProgram& compiled) {
    const tree::Program* program = compiled.Tree();
    if (program == nullptr || compiled.Language() != tree::Language::Python) return InputLayout::LinePerNumber;
    bool oneLine = false;
    ForEachStatement(*program, [&](const Stmt& s) {
        if (s.kind == StmtKind::Read && (s.targets.size() > 1 || s.name == "list" || s.name == "map")) oneLine = true;
    });
    return oneLine ? InputLayout::OneLine : InputLayout::LinePerNumber;
}

}  // namespace

RunsProgram::RunsProgram(std::string source, tree::Language language)
    : source_(std::move(source)), compiled_(source_, language), layout_(LayoutOf(compiled_)) {}

bool RunsProgram::ReadsInput() const {
    const tree::Program* program = compiled_.Tree();
    bool reads = false;
    if (program != nullptr) ForEachStatement(*program, [&](const Stmt& s) { reads = reads || s.kind == StmtKind::Read; });
    return reads;
}

std::optional<std::string> RunsProgram::FindParameter(const std::string& name) {
    parameter_.reset();
    const tree::Program* program = compiled_.Tree();
    if (program == nullptr) return "программа не компилируется";
    const bool caseless = Language() == tree::Language::Pascal;
    const Expr* literal = nullptr;
    for (const tree::Symbol& symbol : program->symbols) {
        if (symbol.kind == tree::SymbolKind::Constant && SameName(symbol.name, name, caseless) && symbol.valueExpr) {
            if (!IsLiteral(*symbol.valueExpr)) return "константа " + name + " должна быть задана числом";
            literal = symbol.valueExpr.get();
        }
    }
    if (literal == nullptr) {
        const std::vector<const Stmt*> writes = WritesOf(*program, name, caseless);
        if (writes.empty()) return "в программе нет константы или переменной " + name + ", которой присваивается число";
        if (writes.size() > 1) return "переменной " + name + " присваивается значение больше одного раза";
        const Stmt& write = *writes.front();
        if (write.kind != StmtKind::Assign || write.augment != tree::Op::None || write.chained || !write.targets.empty() ||
            !write.expr || !IsLiteral(*write.expr))
            return "переменной " + name + " должно присваиваться число: " + name + (caseless ? " := 5" : " = 5");
        literal = write.expr.get();
    }
    const auto offset = OffsetOf(source_, literal->pos);
    auto site = offset ? LiteralAt(source_, *offset) : std::nullopt;
    if (!site) return "значение " + name + " должно быть записано числом";
    site->name = name;
    parameter_ = std::move(site);
    return std::nullopt;
}

std::string RunsProgram::SourceWith(std::int64_t value) const {
    std::string changed = source_;
    changed.replace(parameter_->offset, parameter_->length, std::to_string(value));
    return changed;
}

RunOutcome RunsProgram::Run(const CompiledProgram& program, const std::string& input, int stepLimit) {
    BuiltProgram built = program.Run({.stepLimit = stepLimit, .input = input});
    RunOutcome outcome;
    outcome.output = std::move(built.output);
    outcome.steps = built.trace ? built.trace->StepCount() : 0;
    outcome.end = built.end;
    outcome.error = std::move(built.error);
    return outcome;
}

RunOutcome RunsProgram::Run(const RunInput& input, int stepLimit) const { return Run(compiled_, InputOf(input), stepLimit); }

std::vector<RunRow> RunAll(const RunsProgram& program, const std::vector<RunInput>& inputs,
                           std::optional<std::int64_t> parameter, int stepLimit) {
    std::optional<CompiledProgram> changed;
    if (parameter && program.Parameter() && *parameter != program.Parameter()->value)
        changed.emplace(program.SourceWith(*parameter), program.Language());
    const CompiledProgram& compiled = changed ? *changed : program.Compiled();
    std::vector<RunRow> rows;
    rows.reserve(inputs.size());
    for (const RunInput& input : inputs) {
        RunRow row{input, parameter, {}};
        if (compiled.Ok()) {
            row.outcome = RunsProgram::Run(compiled, program.InputOf(input), stepLimit);
        } else {
            row.outcome.end = tree::RunEnd::RuntimeError;
            row.outcome.error = compiled.Errors().front();
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

ProgramDescription DescriptionOfRun(const ProgramDescription& base, const RunsProgram& program, const RunRow& row) {
    ProgramDescription run = base;
    if (!row.input.numbers.empty()) run.input = program.InputOf(row.input);
    if (row.parameter && program.Parameter()) run.source = program.SourceWith(*row.parameter);
    return run;
}

std::string RunLabel(const RunsProgram& program, const RunRow& row) {
    std::string label;
    if (row.parameter && program.Parameter()) label = program.Parameter()->name + " = " + ExamNumber(*row.parameter);
    if (!row.input.numbers.empty()) label += (label.empty() ? "" : "; ") + ExamText(row.input);
    return label;
}

std::string OutputOnOneLine(const std::string& output) {
    std::string line;
    for (const std::string& l : OutputLines(output)) line += (line.empty() ? "" : " / ") + l;
    return line;
}
