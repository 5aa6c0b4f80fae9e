// The demonstration window's form: its controls, and the presenter that shows the player's frames on them.
#pragma once

#include "builtin_trace.h"
#include "byte_set.h"
#include "demo_program.h"
#include "form.h"
#include "player.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TForm1 : public TForm, private PlayerObserver {
public:
    // Builds the form from its stored layout, then runs FormCreate.
    TForm1();
    ~TForm1() override;

    // Controls bound from the stored layout by name.
    TPageControl* PageControl1;
    TMemo* Memo1;
    TMemo* mOut;
    TPanel* z_i;
    TPanel* CodePanel;
    TPanel* NPanel;
    TBitBtn* bbStart;
    TBitBtn* bbNext;
    TBitBtn* bbStop;
    TBitBtn* bbAuto;
    TBitBtn* bbPauseAuto;
    TBitBtn* bbBack;
    TLabel* lblStep;
    TTrackBar* tbTimeline;
    TTimer* Timer1;

    // Event handlers.
    void FormCreate();
    void bbStartClick();
    void bbNextClick();
    void bbStopClick();
    void bbAutoClick();
    void bbPauseAutoClick();
    void Timer1Timer();
    void bbBackClick();
    void tbTimelineChange();

    // The demonstrated variables as the shown frame left them, and the memory cells that show them.
    std::int32_t x_i = 0;
    std::array<std::int32_t, kArraySize> A{};
    std::array<TPanel*, kArraySize> ZA{};

    // Read access for views and tests.
    Player& GetPlayer() { return player_; }
    const Player& GetPlayer() const { return player_; }
    const Frame& Shown() const { return player_.Shown(); }
    bool IsAuto() const { return player_.State() == RunState::Automatic; }
    std::int32_t NextStepLabel() const;
    const std::vector<TLabel*>& CodeLines() const { return ACodeString; }
    std::vector<TLabel*> LineNumbers;
    // The memory cell a panel shows (0 is i, 1 + j is A[j]), -1 for other controls.
    int CellOf(const TControl& control) const;
    TPanel* CellControl(int cell) const;

private:
    friend class TForm1Probe;  // tests call the display operations

    Player player_;
    std::vector<TLabel*> ACodeString;

    void PlayerChanged(const Player& player) override;
    void ShowFrame(const Frame& frame);
    void ShowRunControl();

    // Display operations: meaning in, colours out.
    void HighlightLine(int line, TColor color = clYellow);
    void MarkCodeBlock(const std::vector<int>& lines);
    void ShowCell(int cell, const CellValue& value, Mark mark);
    void MarkCell(TControl& cell, int mark);
    void SetButtons(bool start, bool next, bool stop, bool autoRun, bool pause);

    void BindControls();
    void BindEvents();
};

// Creates the controls of the demonstration window as they are stored, before any code runs.
void LoadStoredLayout(TForm1& form);
