// Translations of a program's tree into the exam's five languages, each written as exam papers write it, with a
// map from every line of the source to the lines of the translation that show the same statement.
#pragma once

#include "trace.h"
#include "tree.h"

#include <map>
#include <string>
#include <vector>

namespace translate {

using tree::Language;

// The name of a language as a chooser shows it: "Паскаль", "Python", "C++", "Алгоритмический", "Бейсик".
std::string LanguageTitle(Language language);
// The command line's word for it: pascal, python, cpp, kumir, basic; and back.
std::string LanguageWord(Language language);
bool LanguageOfWord(const std::string& word, Language& language);
// Every language, in the order exam papers print them.
const std::vector<Language>& ExamLanguages();

struct Translation {
    Language language = Language::Pascal;
    std::vector<std::string> lines;               // the translation's text, line 1 first
    std::vector<std::vector<int>> linesOf;        // [source line] the translation's lines of that line's statements
    std::vector<int> sourceOf;                    // [translation line] the source line it shows, 0 for none
    std::map<std::string, std::string> names;     // a source variable's name in the translation
    std::vector<tree::Diagnostic> refusals;       // what cannot be said in the language, at the source's lines
    struct Range {
        int sourceFirst, sourceLast;  // a statement's source lines
        int first, last;              // its lines in the translation, closing words included
    };
    std::vector<Range> ranges;
    bool Ok() const { return refusals.empty(); }
    std::string Text() const;
    // The translation's line shown for a source line (a step's line), 0 for none.
    int LineFor(int sourceLine) const;
    // The translation's lines of an active block given by source lines.
    std::vector<int> BlockFor(const std::vector<int>& sourceLines) const;
    // How a cell of the source's layout is named in the translation: A[3], A(3), a[3].
    std::string CellName(const MemoryLayout& layout, int cell) const;
};

// Translates a checked program (Pascal's or КуМир's tree; a Python program's tree is refused for now).
Translation Translate(const tree::Program& program, Language target);

}  // namespace translate
