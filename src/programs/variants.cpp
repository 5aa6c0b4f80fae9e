// Drawing variants: a small scanner finds the literals, the interpreter judges each drawn program.
#include "variants.h"

#include "build.h"
#include "pascal.h"
#include "program_source.h"

#include <algorithm>
#include <cctype>
#include <random>
#include <set>

namespace {

bool IdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The column (in characters, from 1) of the text after a line's start.
int Utf8Column(std::string_view beforeOnLine) {
    return 1 + static_cast<int>(std::count_if(beforeOnLine.begin(), beforeOnLine.end(),
                                              [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// What the compiled program tells the scanner: every bound of its arrays and grids, and where its case labels' numbers
// stand (line and column).
struct ProgramFacts {
    std::vector<std::int64_t> bounds;
    std::set<std::pair<int, int>> labelNumbers;
};

void CollectNumbers(const tree::Expr& e, std::set<std::pair<int, int>>& at) {
    if (e.kind == tree::ExprKind::Number) at.insert({e.pos.line, e.pos.column});
    if (e.left) CollectNumbers(*e.left, at);
    if (e.right) CollectNumbers(*e.right, at);
}

void CollectLabels(const tree::Stmt& s, std::set<std::pair<int, int>>& at) {
    for (const auto& arm : s.arms) {
        for (const auto& label : arm.labels) {
            CollectNumbers(*label.low, at);
            if (label.high) CollectNumbers(*label.high, at);
        }
        CollectLabels(*arm.body, at);
    }
    for (const auto& inner : s.list) CollectLabels(*inner, at);
    if (s.body) CollectLabels(*s.body, at);
    if (s.elseBody) CollectLabels(*s.elseBody, at);
}

ProgramFacts FactsOf(std::string_view source) {
    ProgramFacts facts;
    const pascal::Compilation c = pascal::Compile(source);
    if (!c.Ok()) return facts;
    for (const Variable& v : c.layout.Variables()) {
        if (v.IsArray()) facts.bounds.insert(facts.bounds.end(), {v.low, v.high});
        if (v.shape == Shape::Grid) facts.bounds.insert(facts.bounds.end(), {v.low2, v.high2});
    }
    for (const auto& s : c.program->body) CollectLabels(*s, facts.labelNumbers);
    return facts;
}

// The widest whitespace-separated word of the output and its number of lines.
std::pair<std::size_t, std::size_t> OutputShape(const std::string& output) {
    std::size_t widest = 0, word = 0, lines = 0;
    for (char c : output) {
        if (c == '\n') ++lines;
        if (std::isspace(static_cast<unsigned char>(c))) {
            word = 0;
        } else {
            widest = std::max(widest, ++word);
        }
    }
    return {widest, lines};
}

std::size_t WidestCell(const Trace& trace) {
    std::size_t widest = 0;
    for (int k = 1; k <= trace.StepCount(); ++k)
        for (const auto& w : trace.WritesAt(k)) widest = std::max(widest, trace.Layout().Text(w.value).size());
    return widest;
}


// A drawn value's range: about half the value either way, never crossing zero.
VariableConstant Drawable(std::size_t offset, std::size_t length, std::int64_t value) {
    const std::int64_t spread = std::max<std::int64_t>(2, value / 2);
    return {offset, length, value, value == 0 ? 0 : std::max<std::int64_t>(1, value - spread), value + spread};
}

// The longest length each list of a Python program gets in a run on the input.
std::vector<std::int64_t> ListLengths(std::string_view source, std::string_view input) {
    BuildOptions options;
    options.language = tree::Language::Python;
    options.run.input = std::string(input);
    const BuiltProgram built = BuildProgram(source, options);
    std::vector<std::int64_t> lengths;
    if (!built.Ok()) return lengths;
    for (const Variable& v : built.trace->Layout().Variables())
        if (v.shape == Shape::List) lengths.push_back(v.CellCount());
    return lengths;
}

// Where a string literal starting at i ends (after its closing quote), triple quotes included.
std::size_t PythonStringEnd(std::string_view source, std::size_t i) {
    const char quote = source[i];
    const bool triple = source.substr(i, 3) == std::string(3, quote);
    const std::string_view close = triple ? source.substr(i, 3) : source.substr(i, 1);
    std::size_t at = i + close.size();
    while (at < source.size()) {
        if (source[at] == '\\') {
            at += 2;
            continue;
        }
        if (!triple && source[at] == '\n') return at;
        if (source.substr(at, close.size()) == close) return at + close.size();
        ++at;
    }
    return source.size();
}

std::vector<VariableConstant> PythonConstants(std::string_view source, std::string_view input) {
    const std::vector<std::int64_t> lengths = ListLengths(source, input);
    std::vector<VariableConstant> found;
    std::vector<bool> indexBrackets;  // for each open "[": an index (after a name or a closing bracket) or a list
    int rangeDepth = 0;               // parentheses open inside range(...), 0 outside
    std::size_t i = 0;
    const auto blank = [](char b) { return b == ' ' || b == '\t'; };
    // The place of the last character before at that is not a blank (npos at the start).
    const auto previousAt = [&](std::size_t at) {
        while (at > 0 && blank(source[at - 1])) --at;
        return at > 0 ? at - 1 : std::string_view::npos;
    };
    const auto previousChar = [&](std::size_t at) {
        const std::size_t p = previousAt(at);
        return p == std::string_view::npos ? '\n' : source[p];
    };
    const auto nextChar = [&](std::size_t at) {
        while (at < source.size() && blank(source[at])) ++at;
        return at < source.size() ? source[at] : '\n';
    };
    while (i < source.size()) {
        const char c = source[i];
        if (c == '#') {
            i = std::min(source.size(), source.find('\n', i));
        } else if (c == '\'' || c == '"') {
            i = PythonStringEnd(source, i);
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t end = i;
            while (end < source.size() && IdentChar(source[end])) ++end;
            if (source.substr(i, end - i) == "range" && rangeDepth == 0) {
                std::size_t open = end;
                while (open < source.size() && source[open] == ' ') ++open;
                if (open < source.size() && source[open] == '(') rangeDepth = -1;  // counts from its "("
            }
            i = end;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t end = i;
            while (end < source.size() && (IdentChar(source[end]) || source[end] == '.')) ++end;
            const std::string_view literal = source.substr(i, end - i);
            const bool plain = std::all_of(literal.begin(), literal.end(), [](char d) { return d >= '0' && d <= '9'; });
            const bool inIndex = std::find(indexBrackets.begin(), indexBrackets.end(), true) != indexBrackets.end();
            // "[0] * 10" and "10 * [0]": the count beside a list sizes it.
            const std::size_t star = previousAt(i);
            std::size_t after = end;
            while (after < source.size() && blank(source[after])) ++after;
            const bool repetition = (star != std::string_view::npos && source[star] == '*' && previousChar(star) == ']') ||
                                    (nextChar(end) == '*' && nextChar(after + 1) == '[');
            // ... and the one value it repeats, "[0]", is the list's start, as a Pascal array starts at zero.
            const bool filler = star != std::string_view::npos && source[star] == '[' && nextChar(end) == ']' &&
                                (previousChar(star) == '*' || nextChar(after + 1) == '*');
            if (plain && literal.size() <= 6 && !inIndex && rangeDepth == 0 && !repetition && !filler) {
                const std::int64_t value = std::stoll(std::string(literal));
                if (std::find(lengths.begin(), lengths.end(), value) == lengths.end()) found.push_back(Drawable(i, end - i, value));
            }
            i = end;
        } else {
            if (c == '[') indexBrackets.push_back(IdentChar(previousChar(i)) || previousChar(i) == ']' || previousChar(i) == ')');
            if (c == ']' && !indexBrackets.empty()) indexBrackets.pop_back();
            if (c == '(' && rangeDepth != 0) rangeDepth = rangeDepth < 0 ? 1 : rangeDepth + 1;
            if (c == ')' && rangeDepth > 0) --rangeDepth;
            ++i;
        }
    }
    return found;
}

}  // namespace

std::vector<VariableConstant> VariableConstants(std::string_view source, tree::Language language, std::string_view input) {
    if (language == tree::Language::Python) return PythonConstants(source, input);
    const ProgramFacts facts = FactsOf(source);
    const std::vector<std::int64_t>& bounds = facts.bounds;
    std::vector<VariableConstant> found;
    int line = 1;
    std::size_t lineStart = 0;
    bool inBody = false;
    int brackets = 0;
    bool inWrite = false;
    int parens = 0;
    std::size_t i = 0;
    while (i < source.size()) {
        const char c = source[i];
        if (c == '{') {
            const std::size_t close = source.find('}', i);
            i = close == std::string_view::npos ? source.size() : close + 1;
        } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
            i = std::min(source.size(), source.find('\n', i));
        } else if (c == '\'') {
            const std::size_t close = source.find('\'', i + 1);
            i = close == std::string_view::npos ? source.size() : close + 1;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t end = i;
            while (end < source.size() && IdentChar(source[end])) ++end;
            const std::string word = Lower(source.substr(i, end - i));
            if (word == "begin") inBody = true;
            if (word == "write" || word == "writeln") {
                inWrite = true;
                parens = 0;
            }
            i = end;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t end = i;
            while (end < source.size() && std::isdigit(static_cast<unsigned char>(source[end]))) ++end;
            const std::int64_t value = std::stoll(std::string(source.substr(i, end - i)));
            // A width in write(x:3) follows a colon inside the write's parentheses.
            std::size_t before = i;
            while (before > 0 && source[before - 1] == ' ') --before;
            const bool width = inWrite && before > 0 && source[before - 1] == ':';
            const bool bound = std::find(bounds.begin(), bounds.end(), value) != bounds.end() ||
                               std::find(bounds.begin(), bounds.end(), -value) != bounds.end();
            for (std::size_t at = lineStart; at < i; ++at) {
                if (source[at] == '\n') {
                    ++line;
                    lineStart = at + 1;
                }
            }
            const bool label = facts.labelNumbers.contains({line, Utf8Column(source.substr(lineStart, i - lineStart))});
            if (inBody && brackets == 0 && !width && !bound && !label && end - i <= 6) found.push_back(Drawable(i, end - i, value));
            i = end;
        } else {
            if (c == '[') ++brackets;
            if (c == ']') --brackets;
            if (inWrite && c == '(') ++parens;
            if (inWrite && c == ')' && --parens <= 0) inWrite = false;
            if (inWrite && c == ';' && parens == 0) inWrite = false;
            ++i;
        }
    }
    return found;
}

std::optional<Variant> MakeVariant(std::string_view source, std::uint64_t seed, int maxAttempts, std::string_view input,
                                   tree::Language language) {
    const std::vector<VariableConstant> constants = VariableConstants(source, language, input);
    BuildOptions options;
    options.language = language;
    options.run.input = std::string(input);
    const BuiltProgram original = BuildProgram(source, options);
    if (constants.empty() || !original.Ok() || original.end != tree::RunEnd::Finished) return std::nullopt;
    const auto shape = OutputShape(original.output);
    const std::size_t widestCell = WidestCell(*original.trace);
    const int stepLimit = original.trace->StepCount() * 4 + 100;
    std::mt19937_64 random(seed);
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        std::string drawn(source);
        // From the end, so earlier offsets stay valid.
        for (auto it = constants.rbegin(); it != constants.rend(); ++it) {
            std::uniform_int_distribution<std::int64_t> pick(it->low, it->high);
            drawn.replace(it->offset, it->length, std::to_string(pick(random)));
        }
        if (drawn == source) continue;
        options.run.stepLimit = stepLimit;
        const BuiltProgram built = BuildProgram(drawn, options);
        if (!built.Ok() || built.end != tree::RunEnd::Finished) continue;
        const auto drawnShape = OutputShape(built.output);
        if (drawnShape.first > shape.first || drawnShape.second != shape.second) continue;
        if (WidestCell(*built.trace) > widestCell) continue;
        return Variant{std::move(drawn), attempt};
    }
    return std::nullopt;
}
