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
    ShowExamTab();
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
    // a fragment is translated as its whole program
    const std::string& text = program.wholeProgram.empty() ? program.source : program.wholeProgram;
    translate::Comparison made = translate::Compare(text, program.language, language, options);
    if (language == Own()) {
        // the program's own text, line for line as the window lists it
        made.translation.lines = form_.GetPlayer().GetTrace().Listing();
        made.differences.clear();
    }
    return made_.emplace(language, std::move(made)).first->second;
}

int ProgramLanguages::LineIn(tree::Language language, int sourceLine) const {
    if (language == Own()) return sourceLine;
    return In(language).translation.LineFor(sourceLine > 0 ? sourceLine + Shift() : 0);
}

std::vector<int> ProgramLanguages::BlockIn(tree::Language language, const std::vector<int>& sourceBlock) const {
    if (language == Own()) return sourceBlock;
    std::vector<int> block = sourceBlock;
    for (int& line : block) line += Shift();
    return In(language).translation.BlockFor(block);
}

// A fragment's listing is its own lines; the translation's source is the whole program around them.
int ProgramLanguages::Shift() const {
    if (shift_) return *shift_;
    shift_ = 0;
    const std::string& whole = form_.Program().wholeProgram;
    if (whole.empty()) return 0;
    std::vector<std::string> lines;
    for (std::size_t from = 0; from <= whole.size();) {
        const std::size_t end = std::min(whole.find('\n', from), whole.size());
        lines.push_back(whole.substr(from, end - from));
        from = end + 1;
    }
    const std::vector<std::string>& listing = form_.GetPlayer().GetTrace().Listing();
    for (std::size_t at = 0; at + listing.size() <= lines.size(); ++at) {
        if (std::equal(listing.begin(), listing.end(), lines.begin() + static_cast<std::ptrdiff_t>(at))) {
            shift_ = static_cast<int>(at);
            break;
        }
    }
    return *shift_;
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
    shift_.reset();
    ShowExamTab();
    chosen_ = Own();
    Tell();
}

// "Как в экзамене" has a tab while the languages are offered; a hidden tab gives way to the demonstration.
void ProgramLanguages::ShowExamTab() {
    TTabSheet* sheet = form_.ExamSheet;
    if (sheet == nullptr) return;
    const bool offered = Offered();
    const auto& pages = form_.PageControl1->Controls();
    const auto at = std::find(pages.begin(), pages.end(), sheet);
    if (!offered && at != pages.end() && form_.PageControl1->ActivePageIndex() == at - pages.begin())
        form_.PageControl1->SetActivePageIndex(0);
    sheet->SetTabVisible(offered);
}

void ProgramLanguages::Tell() {
    const auto listeners = listeners_;  // a listener may leave while told
    for (LanguageListener* l : listeners) l->LanguageChanged(*this);
}
