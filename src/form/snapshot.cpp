// Reads the state of the demonstration: meaning from the shown frame, looks from the form's components.
#include "snapshot.h"

#include "demo_form.h"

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
    s.Back = form.bbBack->Enabled();
    s.Step = form.GetPlayer().Step();
    s.Line = form.Shown().line;
    s.Block = form.Shown().block;
    s.TimerOn = form.Timer1->Enabled();
    s.Auto = form.IsAuto();
    s.NextStep = form.NextStepLabel();
    s.X_i = form.x_i;
    s.A = form.A;
    return s;
}
