// Choosing the writer, and the names of the languages.
#include "languages.h"

namespace translate {

std::string LanguageTitle(Language language) {
    switch (language) {
    case Language::Pascal: return "Паскаль";
    case Language::Python: return "Python";
    case Language::Cpp: return "C++";
    case Language::Kumir: return "Алгоритмический";
    case Language::Basic: return "Бейсик";
    }
    return "";
}

std::string LanguageWord(Language language) {
    switch (language) {
    case Language::Pascal: return "pascal";
    case Language::Python: return "python";
    case Language::Cpp: return "cpp";
    case Language::Kumir: return "kumir";
    case Language::Basic: return "basic";
    }
    return "";
}

const std::vector<Language>& ExamLanguages() {
    static const std::vector<Language> kAll{Language::Kumir, Language::Pascal, Language::Basic, Language::Python, Language::Cpp};
    return kAll;
}

bool LanguageOfWord(const std::string& word, Language& language) {
    for (Language l : ExamLanguages()) {
        if (LanguageWord(l) == word) {
            language = l;
            return true;
        }
    }
    return false;
}

namespace {

void Walk(const Stmt& s, const std::function<bool(const Stmt&)>& pick, std::vector<const Stmt*>& found) {
    if (pick(s)) found.push_back(&s);
    for (const Stmt* inner : {s.body.get(), s.elseBody.get()})
        if (inner) Walk(*inner, pick, found);
    for (const auto& inner : s.list) Walk(*inner, pick, found);
    for (const auto& arm : s.arms) Walk(*arm.body, pick, found);
}

bool IsLoop(StmtKind kind) { return kind == StmtKind::For || kind == StmtKind::While || kind == StmtKind::Repeat || kind == StmtKind::ForEach; }

bool Leaves(const Stmt& s, StmtKind kind) {
    if (s.kind == kind) return true;
    if (IsLoop(s.kind)) return false;
    for (const Stmt* inner : {s.body.get(), s.elseBody.get()})
        if (inner && Leaves(*inner, kind)) return true;
    for (const auto& inner : s.list)
        if (Leaves(*inner, kind)) return true;
    for (const auto& arm : s.arms)
        if (Leaves(*arm.body, kind)) return true;
    return false;
}

bool BitwiseIn(const tree::Expr* e) {
    if (!e) return false;
    const bool logical = e->op == Op::And || e->op == Op::Or || e->op == Op::Not;
    if (logical && (e->kind == ExprKind::Binary || e->kind == ExprKind::Unary) && e->type != tree::Type::Boolean) return true;
    if (BitwiseIn(e->left.get()) || BitwiseIn(e->right.get())) return true;
    for (const auto& a : e->args)
        if (BitwiseIn(a.get())) return true;
    return false;
}

// and, or and not over integers work bit by bit in Pascal; Python and КуМир have no such words.
int BitwiseLine(const Program& program) {
    for (const Stmt* s : Loops(program, [](const Stmt&) { return true; })) {
        for (const tree::Expr* e : {s->target.get(), s->expr.get(), s->from.get(), s->to.get()})
            if (BitwiseIn(e)) return s->stepLine;
        for (const auto& a : s->args)
            if (BitwiseIn(a.value.get())) return s->stepLine;
        for (const auto& a : s->callArgs)
            if (BitwiseIn(a.get())) return s->stepLine;
    }
    return 0;
}

}  // namespace

std::vector<const Stmt*> Loops(const Program& program, const std::function<bool(const Stmt&)>& pick) {
    std::vector<const Stmt*> found;
    for (const auto& s : program.body) Walk(*s, pick, found);
    return found;
}

bool LeavesLoop(const Stmt& loop, StmtKind kind) {
    for (const Stmt* inner : {loop.body.get()})
        if (inner && Leaves(*inner, kind)) return true;
    for (const auto& inner : loop.list)
        if (Leaves(*inner, kind)) return true;
    return false;
}

Translation Translate(const Program& program, Language target) {
    Translation out;
    out.language = target;
    if (program.language == Language::Python) {
        out.refusals.push_back({{1, 1}, "программы на Python пока не переводятся на другие языки"});
        return out;
    }
    if (target == Language::Python || target == Language::Kumir)
        if (const int line = BitwiseLine(program))
            out.refusals.push_back({{line, 1}, "поразрядные and и or над целыми числами на этот язык не переводятся"});
    switch (target) {
    case Language::Pascal: WritePascal(program, out); break;
    case Language::Python: WritePython(program, out); break;
    case Language::Cpp: WriteCpp(program, out); break;
    case Language::Kumir: WriteKumir(program, out); break;
    case Language::Basic: WriteBasic(program, out); break;
    }
    return out;
}

}  // namespace translate
