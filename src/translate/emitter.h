// What every language's writer shares: lines with their source lines, indentation, names as the language allows
// them, and expressions printed with the fewest brackets the language's precedence needs.
#pragma once

#include "translate.h"

#include <set>

namespace translate {

using tree::Expr;
using tree::ExprKind;
using tree::Op;
using tree::Program;
using tree::Stmt;
using tree::StmtKind;
using tree::Symbol;
using tree::SymbolKind;
using tree::Type;

class Emitter {
public:
    Emitter(const Program& program, Language language, Translation& out);
    virtual ~Emitter() = default;
    void Run();

protected:
    // --- the text -------------------------------------------------------------------------------------------
    void Line(const std::string& text, int sourceLine = 0);
    void Blank() { Line(""); }
    // The last line written shows a second source line too (a continue folded into the condition before it).
    void AlsoShows(int sourceLine) { also_.emplace_back(sourceLine, static_cast<int>(out_.lines.size())); }
    void In() { ++depth_; }
    void Out() { --depth_; }
    void Refuse(int line, const std::string& message) { out_.refusals.push_back({{line, 1}, message}); }
    virtual int IndentWidth() const { return 4; }

    // --- the program's parts, each language's own ----------------------------------------------------------
    virtual void Header() = 0;
    virtual void Footer() = 0;
    virtual void Statement(const Stmt& s) = 0;
    void Emit(const Stmt& s);  // one statement, its lines remembered for active blocks
    void Statements(const std::vector<std::unique_ptr<Stmt>>& list);
    // A loop's or branch's body: its statements.
    std::vector<const Stmt*> BodyOf(const Stmt* body) const;
    void Body(const Stmt* body);

    // --- names ----------------------------------------------------------------------------------------------
    // The language's own words a name must not be; caseless when the language ignores case.
    virtual std::set<std::string> Reserved() const = 0;
    virtual bool IgnoresCase() const { return false; }
    virtual std::string Spell(const std::string& latin) const { return latin; }
    const std::string& NameOf(int symbol) const { return names_[static_cast<std::size_t>(symbol)]; }
    std::string FreshName(const std::string& wanted);
    const Symbol& SymbolOf(int symbol) const { return program_.symbols[static_cast<std::size_t>(symbol)]; }
    // A table: an array or a grid (a constant is neither a table nor a scalar).
    static bool IsTable(const Symbol& s) { return s.kind == SymbolKind::Array || s.kind == SymbolKind::Grid; }
    // The constants, "N = 12" each, as the language declares them.
    std::vector<std::pair<std::string, std::int64_t>> Constants() const {
        std::vector<std::pair<std::string, std::int64_t>> list;
        for (std::size_t i = 0; i < program_.symbols.size(); ++i)
            if (program_.symbols[i].kind == SymbolKind::Constant) list.emplace_back(NameOf(static_cast<int>(i)), program_.symbols[i].value);
        return list;
    }

    // --- expressions ----------------------------------------------------------------------------------------
    struct Operator {
        std::string text;
        int precedence = 0;  // higher binds tighter
    };
    virtual Operator BinaryOperator(Op op, const Expr& e) const = 0;
    virtual Operator UnaryOperator(Op op, const Expr& e) const = 0;  // e: the operation
    virtual int ComparisonPrecedence() const = 0;
    virtual std::string BooleanText(bool value) const = 0;
    virtual std::string StringText(const std::string& text) const = 0;
    virtual std::string Element(const Expr& e) const = 0;  // an array element with its indexes
    // A call the language writes its own way (abs, sqr, odd, div and mod as functions); empty for an operator.
    virtual std::string CallText(const Expr& e) const = 0;
    // How tightly a call's text binds: sqr written as a product, odd as a comparison, the rest as atoms.
    virtual int CallPrecedence(const Expr& e) const;
    std::string Text(const Expr& e, int context = 0, bool right = false) const;
    // An index adjusted by the offset the language's arrays need: "i + 5" for an array from -5 where they start at 0.
    std::string Shifted(const Expr& index, std::int32_t offset) const;

    // An if without else whose body ends with continue: what the languages without continue must rewrite.
    bool ContinueIsLast(const Stmt& s) const;
    // The words of a two-way branch in a language without continue ("IF c THEN ... ELSE ... END IF").
    struct BranchWords {
        std::string ifWord, thenWord, elseWord, endWord, notWord;
    };
    // Statements in order; inside a loop, "if c then begin ...; continue end" and the statements after it become
    // one branch whose other arm holds those statements, so no continue is needed.
    void SeriesWithoutContinue(const std::vector<const Stmt*>& list, bool inLoop, const BranchWords& words);

    const Program& program_;
    Language language_;
    Translation& out_;
    int loops_ = 0;

private:
    void NameVariables();
    int depth_ = 0;
    std::vector<std::string> names_;
    std::set<std::string> taken_;
    std::vector<std::pair<int, int>> also_;
};

// Latin letters for a Cyrillic name: сумма → summa.
std::string Transliterate(const std::string& name);
bool IsSimple(const Expr& e);  // a name, an element or a number: written twice it costs nothing

}  // namespace translate
