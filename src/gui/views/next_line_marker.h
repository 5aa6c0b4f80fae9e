// A small arrow in the gap beside the line numbers at the line the next step will execute.
#pragma once

class DemonstrationForm;

// Call once the first page is built.
void InstallNextLineMarker(DemonstrationForm& form);
