// Compiling: the text made into lines, tokens, tree and checks, then the listing and the initial block.
#include "checker.h"
#include "lexer.h"
#include "parser.h"
#include "python.h"

#include <algorithm>
#include <regex>

namespace python {
namespace {

// CPython reads "\r\n" and a lone "\r" as line ends.
std::string NormalizeLineEnds(std::string_view source) {
    std::string text;
    text.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source[i] == '\r') {
            text += '\n';
            if (i + 1 < source.size() && source[i + 1] == '\n') ++i;
        } else {
            text += source[i];
        }
    }
    return text;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t nl = text.find('\n', from);
        if (nl == std::string_view::npos) nl = text.size();
        lines.emplace_back(text.substr(from, nl - from));
        from = nl + 1;
    }
    return lines;
}

bool ValidUtf8(std::string_view s, std::size_t& bad) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 && b >= 0xC2 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 && b <= 0xF4 ? 4 : 0;
        if (n == 0 || i + static_cast<std::size_t>(n) > s.size()) {
            bad = i;
            return false;
        }
        for (int k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80) {
                bad = i;
                return false;
            }
        }
        i += static_cast<std::size_t>(n);
    }
    return true;
}

int LineOf(std::string_view text, std::size_t offset) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// What CPython refuses before it tokenizes: null bytes, text that is not UTF-8, and (ours) another declared encoding.
std::optional<Diagnostic> Unreadable(std::string_view text) {
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        return Diagnostic{{LineOf(text, nul), 1}, "SyntaxError: в тексте программы не может быть нулевых байтов"};
    static const std::regex cookie(R"(^[ \t\f]*#.*?coding[:=][ \t]*([-\w.]+))");
    const std::vector<std::string> lines = SplitLines(text.substr(0, 4096));
    for (std::size_t i = 0; i < lines.size() && i < 2; ++i) {
        std::smatch m;
        if (!std::regex_search(lines[i], m, cookie)) continue;
        std::string name = m[1].str();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (name != "utf-8" && name != "utf8" && name != "utf_8" && !name.starts_with("utf-8-"))
            return Diagnostic{{static_cast<int>(i) + 1, 1}, "кодировка " + m[1].str() + " не поддерживается: сохраните программу в UTF-8"};
        break;
    }
    std::size_t bad = 0;
    if (!ValidUtf8(text, bad))
        return Diagnostic{{LineOf(text, bad), 1}, "SyntaxError: текст программы не в кодировке UTF-8"};
    return std::nullopt;
}

bool ChangesList(const Stmt& s) {
    auto listTarget = [](const Expr* t) { return t && (t->kind == ExprKind::Index || t->type == Type::List); };
    if ((s.kind == StmtKind::Assign || s.kind == StmtKind::Read) &&
        (listTarget(s.target.get()) || std::any_of(s.targets.begin(), s.targets.end(), [&](const auto& t) { return listTarget(t.get()); })))
        return true;
    if (s.kind == StmtKind::Call) return true;
    if (s.expr && s.expr->kind == ExprKind::Call && s.expr->text == "pop") return true;
    if (s.body && ChangesList(*s.body)) return true;
    if (s.elseBody && ChangesList(*s.elseBody)) return true;
    return std::any_of(s.list.begin(), s.list.end(), [](const auto& inner) { return ChangesList(*inner); });
}

std::vector<int> InitialBlock(const Program& p) {
    std::vector<int> lines;
    for (const auto& s : p.body)
        if (ChangesList(*s))
            for (int l = s->pos.line; l <= s->lastLine; ++l) lines.push_back(l);
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

}  // namespace

Compilation Compile(std::string_view source) {
    Compilation c;
    if (source.starts_with("\xEF\xBB\xBF")) source.remove_prefix(3);
    const std::string text = NormalizeLineEnds(source);
    c.listing = SplitLines(text);
    if (auto refused = Unreadable(text)) {
        c.errors.push_back(*refused);
        return c;
    }
    Parsed parsed = Parse(Tokenize(text));
    if (parsed.syntaxError) {
        c.errors.push_back(*parsed.syntaxError);
        return c;
    }
    if (!parsed.compileErrors.empty()) {
        c.errors.push_back(parsed.compileErrors.front());
        return c;
    }
    auto program = std::make_unique<Program>(std::move(parsed.program));
    program->language = Language::Python;
    program->endLine = std::max(1, static_cast<int>(c.listing.size()));
    c.errors = std::move(parsed.refusals);
    if (c.errors.empty()) Check(*program, c.errors);
    std::stable_sort(c.errors.begin(), c.errors.end(), [](const Diagnostic& a, const Diagnostic& b) {
        return a.pos.line != b.pos.line ? a.pos.line < b.pos.line : a.pos.column < b.pos.column;
    });
    if (!c.errors.empty()) return c;
    c.initialBlock = InitialBlock(*program);
    c.program = std::move(program);
    return c;
}

}  // namespace python
