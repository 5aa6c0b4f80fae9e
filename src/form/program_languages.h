// The shown program in every language of the exam: its translations (made when first asked, again for each new
// program), the language a pupil chose to read it in, and how that language names the cells and lights the lines.
#pragma once

#include "demo_form.h"
#include "differences.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ProgramLanguages;

// Every program but the built-in one (its new variants included) is offered in the other languages.
inline bool LanguagesOffered(const ProgramDescription& program) {
    return program.origin != ProgramOrigin::Builtin || program.variant;
}

// Told when the chosen language changes, and when a new program brings its own language back.
class LanguageListener {
public:
    virtual void LanguageChanged(ProgramLanguages& languages) = 0;

protected:
    ~LanguageListener() = default;
};

class ProgramLanguages : private ProgramListener {
public:
    explicit ProgramLanguages(DemonstrationForm& form);
    ~ProgramLanguages();
    ProgramLanguages(const ProgramLanguages&) = delete;
    ProgramLanguages& operator=(const ProgramLanguages&) = delete;

    DemonstrationForm& Form() const { return form_; }
    // Whether the window offers the languages (the chooser, "Как в экзамене"): for every program but the built-in
    // one, whose window stays as it always was.
    bool Offered() const { return LanguagesOffered(form_.Program()); }
    // The program's own language, and the chooser's order: that one first, then the others as exam papers print them.
    tree::Language Own() const { return form_.Program().language; }
    std::vector<tree::Language> Order() const;
    // "Паскаль (язык программы)" for the program's own language, else the language's name.
    std::string Title(tree::Language language) const;

    tree::Language Chosen() const { return chosen_; }
    void Choose(tree::Language language);

    // The program in a language: the program's own text in its own language, else the translation with where
    // running it differs from the program (the source compiled and run again with the window's input).
    const translate::Comparison& In(tree::Language language) const;
    // The lines of a language's text to show; empty when the program cannot be said in it (see In().differences).
    const std::vector<std::string>& Lines(tree::Language language) const { return In(language).translation.lines; }
    // The line of a language's text that shows a step's source line, 0 for none; a block likewise.
    int LineIn(tree::Language language, int sourceLine) const;
    std::vector<int> BlockIn(tree::Language language, const std::vector<int>& sourceBlock) const;
    // A cell as the chosen language writes it: A[3], A(3), a[3] (the layout's name in the program's own language).
    std::string CellName(int cell) const;
    std::vector<std::string> CellNames() const;

    void AddListener(LanguageListener* listener);
    void RemoveListener(LanguageListener* listener);

private:
    void ProgramChanged(DemonstrationForm& form) override;
    void Tell();
    int Shift() const;  // a fragment's line 1 in its whole program, less one
    void ShowExamTab();

    DemonstrationForm& form_;
    tree::Language chosen_;
    mutable std::map<tree::Language, translate::Comparison> made_;
    mutable std::optional<int> shift_;
    std::vector<LanguageListener*> listeners_;
};

// The window's languages for a form, when the window made them (null for a bare form).
ProgramLanguages* LanguagesOf(const DemonstrationForm& form);
