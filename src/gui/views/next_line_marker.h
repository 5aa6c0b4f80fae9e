// A small arrow in the gap beside the line numbers at the line the next step will execute.
#pragma once

class DemonstrationForm;

// Call once the first page is built.
void InstallNextLineMarker(DemonstrationForm& form);
// While the pupil is asked which line runs next, the arrow would give the answer away: it is hidden.
void SetNextLineHidden(DemonstrationForm& form, bool hidden);
// Whether the arrow is drawn now (false also when the form has no marker).
bool NextLineShown(DemonstrationForm& form);
