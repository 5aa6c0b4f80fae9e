// Choosing the writer, and the names of the languages.
#include "languages.h"
#include "python_lowering.h"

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

// Booleans ordered by < or >: КуМир compares them only for equality.
bool OrderedTruthIn(const tree::Expr* e) {
    if (!e) return false;
    const bool ordering = e->op == Op::Lt || e->op == Op::Le || e->op == Op::Gt || e->op == Op::Ge;
    if (e->kind == ExprKind::Binary && ordering && e->left && e->left->type == tree::Type::Boolean) return true;
    if (OrderedTruthIn(e->left.get()) || OrderedTruthIn(e->right.get())) return true;
    for (const auto& a : e->args)
        if (OrderedTruthIn(a.get())) return true;
    return false;
}

// The line of the first statement with an expression the test finds, 0 for none.
int LineWith(const Program& program, bool (*found)(const tree::Expr*)) {
    for (const Stmt* s : Loops(program, [](const Stmt&) { return true; })) {
        for (const tree::Expr* e : {s->target.get(), s->expr.get(), s->from.get(), s->to.get(), s->step.get()})
            if (found(e)) return s->stepLine;
        for (const auto& a : s->args)
            if (found(a.value.get()) || found(a.width.get())) return s->stepLine;
        for (const auto* list : {&s->callArgs, &s->targets, &s->values})
            for (const auto& a : *list)
                if (found(a.get())) return s->stepLine;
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

namespace {

// The program's own text: every line shows itself.
Translation Identity(const Program& program, const Trace& run) {
    Translation out;
    out.language = program.language;
    out.lines = run.Listing();
    out.sourceOf.push_back(0);
    out.linesOf.push_back({});
    for (std::size_t line = 1; line <= out.lines.size(); ++line) {
        out.sourceOf.push_back(static_cast<int>(line));
        out.linesOf.push_back({static_cast<int>(line)});
    }
    for (const Stmt* s : Loops(program, [](const Stmt&) { return true; }))
        out.ranges.push_back({s->pos.line, s->lastLine, s->pos.line, s->lastLine});
    for (const auto& s : program.symbols) out.names[s.name] = s.name;
    return out;
}

Translation Write(const Program& program, Language target) {
    Translation out;
    out.language = target;
    // and, or and not over integers work bit by bit in Pascal; Python and КуМир have no such words
    if (target == Language::Python || target == Language::Kumir)
        if (const int line = LineWith(program, BitwiseIn))
            out.refusals.push_back({{line, 1}, "поразрядные and и or над целыми числами на этот язык не переводятся"});
    if (target == Language::Kumir)
        if (const int line = LineWith(program, OrderedTruthIn))
            out.refusals.push_back({{line, 1}, "логические значения в КуМире сравниваются только на «=» и «<>»"});
    switch (target) {
    case Language::Pascal: WritePascal(program, out); break;
    case Language::Python: WritePython(program, out); break;
    case Language::Cpp: WriteCpp(program, out); break;
    case Language::Kumir: WriteKumir(program, out); break;
    case Language::Basic: WriteBasic(program, out); break;
    }
    return out;
}

}  // namespace

Translation Translate(const Program& program, Language target, const Trace* run) {
    if (run && target == program.language) return Identity(program, *run);
    if (program.language != Language::Python) return Write(program, target);
    Translation out;
    out.language = target;
    if (!run) {
        out.refusals.push_back({{1, 1}, "программу на Python можно перевести только вместе с её запуском"});
        return out;
    }
    const Lowered lowered = LowerPython(program, *run);
    if (!lowered.program) {
        out.refusals = lowered.refusals;
        return out;
    }
    out = Write(*lowered.program, target);
    // the writer names every variable of the lowered program; the Python names keep theirs
    return out;
}

}  // namespace translate
