// The demonstration window's form: its controls, and the presenter that shows the player's frames on them.
#pragma once

#include "builtin_trace.h"
#include "byte_set.h"
#include "demo_program.h"
#include "form.h"
#include "memory_plan.h"
#include "player.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the window says about a program it shows.
struct ProgramInfo {
    std::string title;     // the window's title
    std::string question;  // the task above the listing
};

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
    // The memory cell a panel shows (the trace's cell numbers), -1 for other controls.
    int CellOf(const TControl& control) const;
    TPanel* CellControl(int cell) const;

    // Plays another program from Ready: its listing, memory cells and run replace the shown ones.
    void LoadProgram(std::shared_ptr<const Trace> trace, const ProgramInfo& info);
    bool ShowsBuiltin() const { return builtin_; }
    // The controls that belong to the shown program (listing lines, memory), each on a stored container.
    const std::vector<TControl*>& ProgramControls() const { return programControls_; }
    // Text widths as the window draws them; views leave before a program change and come back after it.
    TextMeasure MeasureText = EstimatedTextWidth;
    std::function<void()> OnProgramUnloading;
    std::function<void()> OnProgramLoaded;

private:
    friend class TForm1Probe;  // tests call the display operations

    Player player_;
    std::vector<TLabel*> ACodeString;
    std::vector<TPanel*> cells_;
    std::vector<TControl*> programControls_;
    bool builtin_ = true;
    // A listing taller than its panel scrolls: the first line shown, how many fit, each one's height.
    int firstListed_ = 1;
    int listedLines_ = 0;
    int lineHeight_ = 0;

    void RememberStoredProgramControls();
    void BuildListing(const std::vector<std::string>& lines);
    void PlaceListing();
    void BuildMemory(const Trace& trace);
    void KeepLineInView(int line);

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
