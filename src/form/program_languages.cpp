// Translations made on demand and kept until the next program; the chosen language told to every listener.
#include "program_languages.h"

#include "languages.h"

#include <algorithm>

namespace {

std::map<const DemonstrationForm*, ProgramLanguages*>& Registry() {
    static std::map<const DemonstrationForm*, ProgramLanguages*> registry;
    return registry;
}

}  // namespace

ProgramLanguages::ProgramLanguages(DemonstrationForm& form) : form_(form), chosen_(form.Program().language) {
    form_.AddProgramListener(this);
    Registry()[&form_] = this;
}

ProgramLanguages::~ProgramLanguages() {
    form_.RemoveProgramListener(this);
    Registry().erase(&form_);
}

ProgramLanguages* LanguagesOf(const DemonstrationForm& form) {
    const auto found = Registry().find(&form);
    return found == Registry().end() ? nullptr : found->second;
}

std::vector<tree::Language> ProgramLanguages::Order() const {
    std::vector<tree::Language> order{Own()};
    for (tree::Language l : translate::ExamLanguages())
        if (l != Own()) order.push_back(l);
    return order;
}

std::string ProgramLanguages::Title(tree::Language language) const {
    return translate::LanguageTitle(language) + (language == Own() ? " (язык программы)" : "");
}

void ProgramLanguages::Choose(tree::Language language) {
    if (language == chosen_) return;
    chosen_ = language;
    Tell();
}

const translate::Comparison& ProgramLanguages::In(tree::Language language) const {
    auto found = made_.find(language);
    if (found != made_.end()) return found->second;
    const ProgramDescription& program = form_.Program();
    const tree::RunOptions options{.stepLimit = std::max(form_.GetPlayer().StepCount() + 16, tree::kDefaultStepLimit),
                                   .input = program.input};
    translate::Comparison made = translate::Compare(program.source, program.language, language, options);
    if (language == Own()) {
        // the program's own text, line for line as the window lists it
        made.translation.lines = form_.GetPlayer().GetTrace().Listing();
        made.differences.clear();
    }
    return made_.emplace(language, std::move(made)).first->second;
}

int ProgramLanguages::LineIn(tree::Language language, int sourceLine) const {
    if (language == Own()) return sourceLine;
    return In(language).translation.LineFor(sourceLine);
}

std::vector<int> ProgramLanguages::BlockIn(tree::Language language, const std::vector<int>& sourceBlock) const {
    if (language == Own()) return sourceBlock;
    return In(language).translation.BlockFor(sourceBlock);
}

std::string ProgramLanguages::CellName(int cell) const {
    const MemoryLayout& layout = form_.Layout();
    if (chosen_ == Own()) return layout.CellName(cell);
    const translate::Comparison& c = In(chosen_);
    if (!c.translation.Ok() || c.translation.lines.empty()) return layout.CellName(cell);
    return c.translation.CellName(layout, cell);
}

std::vector<std::string> ProgramLanguages::CellNames() const {
    std::vector<std::string> names;
    for (int cell = 0; cell < form_.Layout().CellCount(); ++cell) names.push_back(CellName(cell));
    return names;
}

void ProgramLanguages::AddListener(LanguageListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void ProgramLanguages::RemoveListener(LanguageListener* listener) { std::erase(listeners_, listener); }

void ProgramLanguages::ProgramChanged(DemonstrationForm&) {
    made_.clear();
    chosen_ = Own();
    Tell();
}

void ProgramLanguages::Tell() {
    const auto listeners = listeners_;  // a listener may leave while told
    for (LanguageListener* l : listeners) l->LanguageChanged(*this);
}
