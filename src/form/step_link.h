// Links to steps of the run, as explanations carry them, and following one to the demonstration.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class DemonstrationForm;

// "step:62".
std::string StepLink(int step);
// The step a link names; none for any other text.
std::optional<int> StepOfLink(std::string_view link);
// Opens the demonstration tab at step k, as moving the timeline there does.
void ShowStepOnDemonstration(DemonstrationForm& form, int step);
