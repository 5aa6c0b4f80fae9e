// A small arrow in the gap beside the line numbers at the line the next step will execute.
#pragma once

class TForm1;

// Call once the first page is built.
void InstallNextLineMarker(TForm1& form);
