// The window as stored, and the program it opens with: the built-in one.
#pragma once

#include "components.h"
#include "program_description.h"
#include "trace.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class DemonstrationForm;

// The stored memory panels, each with the name of the cell it shows ("i", "A[3]").
using StoredCells = std::vector<std::pair<std::string, TPanel*>>;

// The program the stored window shows before any other is loaded, and its run.
struct StoredProgram {
    std::shared_ptr<const Trace> trace;
    ProgramDescription description;
};
StoredProgram TheStoredProgram();
// The task bar's places: the verdicts of guessing on its left, the program's question in the middle, the commands
// that bring another program on its right. With the languages offered, their chooser stands at the left end and the
// verdicts after it; without (the built-in program), the verdicts keep the whole left end.
struct TaskBarPlaces {
    TRect status;
    TRect question;
    TRect commands;
    TRect language;  // the chooser of the language the listing is shown in
};
TaskBarPlaces TaskBarPlacesOf(const TControl& bar, bool languages = false);

// Creates the controls of the demonstration window as they are stored, before any code runs, and binds the form's
// members to them. The stored memory panels are returned by cell name for the form to bind to its run.
StoredCells LoadStoredLayout(DemonstrationForm& form);
