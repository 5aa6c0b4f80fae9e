// Step links and the jump they make.
#include "step_link.h"

#include "demo_form.h"

#include <charconv>

namespace {
constexpr std::string_view kPrefix = "step:";
}

std::string StepLink(int step) { return std::string(kPrefix) + std::to_string(step); }

std::optional<int> StepOfLink(std::string_view link) {
    if (!link.starts_with(kPrefix)) return std::nullopt;
    const std::string_view digits = link.substr(kPrefix.size());
    int step = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), step);
    if (error != std::errc() || end != digits.data() + digits.size() || step < 1) return std::nullopt;
    return step;
}

void ShowStepOnDemonstration(DemonstrationForm& form, int step) {
    form.PageControl1->SetActivePageIndex(0);
    form.tbTimeline->MoveTo(step);
}
