// Reads the visible state of the demonstration out of the form's components.
#include "snapshot.h"

#include "demo_form.h"

int DemoSnapshot::HighlightedLine() const {
    for (std::size_t k = 0; k < LineBackgrounds.size(); ++k) {
        if (LineBackgrounds[k] == clYellow) return static_cast<int>(k) + 1;
    }
    return 0;
}

std::vector<int> DemoSnapshot::BlueLines() const {
    std::vector<int> lines;
    for (std::size_t k = 0; k < LineTextColors.size(); ++k) {
        if (LineTextColors[k] == clBlue) lines.push_back(static_cast<int>(k) + 1);
    }
    return lines;
}

DemoSnapshot TakeSnapshot(const TForm1& form) {
    DemoSnapshot s;
    for (const TLabel* line : form.CodeLines()) {
        s.LineBackgrounds.push_back(line->Color());
        s.LineTextColors.push_back(line->Font().Color);
    }
    s.I = {form.z_i->Caption(), form.z_i->Color()};
    for (std::size_t j = 0; j < s.Cells.size(); ++j) s.Cells[j] = {form.ZA[j]->Caption(), form.ZA[j]->Color()};
    s.Screen = form.mOut->Lines.All();
    s.Buttons = {form.bbStart->Enabled(), form.bbNext->Enabled(), form.bbStop->Enabled(), form.bbAuto->Enabled(),
                 form.bbPauseAuto->Enabled()};
    s.TimerOn = form.Timer1->Enabled();
    s.Auto = form.IsAuto();
    s.NextStep = form.NextStepLabel();
    s.X_i = form.x_i;
    s.A = form.A;
    return s;
}
