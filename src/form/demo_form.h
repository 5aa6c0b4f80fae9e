// The demonstration window's form: its controls, and the presenter that shows the player's frames on them.
#pragma once

#include "code_listing.h"
#include "form.h"
#include "memory_plan.h"
#include "player.h"
#include "program_description.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class DemonstrationForm;
struct StoredProgram;

// What the screen puts before a failed step's message.
inline constexpr std::string_view kErrorPrefix = "Ошибка: ";

// Told once another program is shown: its listing, memory cells, run and description are in place.
class ProgramListener {
public:
    virtual void ProgramChanged(DemonstrationForm& form) = 0;

protected:
    ~ProgramListener() = default;
};

// The input field's text for a run's input (its last line end dropped), and the run's input for the field's text
// (a last line end added): the field shows lines, the program reads them as typed and ended.
std::string InputLinesOf(std::string_view input);
std::string InputOfLines(std::string_view lines);

// The form for any program: the stored window shows the program it opens with, LoadProgram shows another.
class DemonstrationForm : public TForm, private PlayerObserver {
public:
    // Builds the form from its stored layout with the program stored with it, then runs FormCreate.
    DemonstrationForm();
    DemonstrationForm(const DemonstrationForm&) = delete;
    DemonstrationForm& operator=(const DemonstrationForm&) = delete;
    ~DemonstrationForm() override;

    // Controls, bound by the stored layout as it creates them.
    TPageControl* PageControl1 = nullptr;
    TTabSheet* DemoSheet = nullptr;
    TTabSheet* CopySheet = nullptr;
    TTabSheet* TraceSheet = nullptr;  // built by the window
    TTabSheet* CheckSheet = nullptr;  // built by the window
    TTabSheet* RunsSheet = nullptr;   // built by the window; its tab shows only for a program run over many inputs
    TTabSheet* ExamSheet = nullptr;   // built by the window: the program in every exam language
    TPanel* TaskPanel = nullptr;      // the bar above the listing
    TLabel* QuestionLabel = nullptr;  // the program's question on it
    TLabel* ProgramNameLabel = nullptr;  // on the button bar: the program's language
    TPanel* NPanel = nullptr;         // line numbers
    TPanel* NextLineGap = nullptr;    // between the numbers and the code
    TPanel* CodePanel = nullptr;
    TPanel* MemoryPanel = nullptr;
    TLabel* MemoryCaption = nullptr;
    TPanel* ScreenPanel = nullptr;
    TLabel* ScreenCaption = nullptr;
    TMemo* mOut = nullptr;
    TInputMemo* InputMemo = nullptr;  // beside the screen, for a program that reads; null otherwise
    TPanel* ButtonBar = nullptr;
    TBitBtn* bbStart = nullptr;
    TBitBtn* bbNext = nullptr;
    TBitBtn* bbStop = nullptr;
    TBitBtn* bbAuto = nullptr;
    TBitBtn* bbPauseAuto = nullptr;
    TBitBtn* bbBack = nullptr;
    TLabel* lblStep = nullptr;
    TTrackBar* tbTimeline = nullptr;
    TMemo* Memo1 = nullptr;
    TTimer* Timer1 = nullptr;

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

    // Read access for views and tests.
    Player& GetPlayer() { return player_; }
    const Player& GetPlayer() const { return player_; }
    const Frame& Shown() const { return player_.Shown(); }
    const MemoryLayout& Layout() const { return player_.GetTrace().Layout(); }
    bool IsAuto() const { return player_.State() == RunState::Automatic; }
    std::int32_t NextStepLabel() const;
    // The listing and its line numbers, made at start-up on the stored code and number panels.
    TListing* CodeListing = nullptr;
    TListing* NumberListing = nullptr;
    // The memory cell a panel shows (the trace's cell numbers), -1 for other controls.
    int CellOf(const TControl& control) const;
    TPanel* CellControl(int cell) const;
    // The cell named as the layout names it ("i", "A[3]"); throws when the program has no such cell.
    TPanel* CellControl(std::string_view name) const;
    // What the program's memory holds as the shown frame left it: a cell keeps its last value while it shows "?!".
    const std::vector<CellValue>& Memory() const { return memory_; }
    // What a cell shows in words, whole (the cell itself may elide a long number): "5", "TRUE", "?!", or "" when absent.
    std::string CellText(int cell) const;

    // Plays another program from Ready: its listing, memory cells and run replace the shown ones.
    void LoadProgram(std::shared_ptr<const Trace> trace, ProgramDescription program);
    // The program shown, as data: its source, title, question and where it came from.
    const ProgramDescription& Program() const { return program_; }
    // The program to copy, in its own language: a fragment's whole program, though the listing shows the fragment.
    std::vector<std::string> ProgramToCopy() const;
    // The controls that belong to the shown program (its memory), each on a stored container.
    const std::vector<TControl*>& ProgramControls() const { return programControls_; }
    // Text widths as the window draws them.
    TextMeasure MeasureText = EstimatedTextWidth;

    // While an exercise moves the player itself (the pupil fills in the trace table), the run control is held:
    // every button and the timeline are disabled, and a move of the timeline is refused.
    void HoldRunControl(bool held);
    bool RunControlHeld() const { return runHeld_; }
    // Plays the shown program again on other input; the window sets it (the form cannot compile). A run started
    // after the input field was edited asks for it first.
    std::function<void(const std::string& input)> RebuildWithInput;

    // Listeners hear every program change, in the order they were added.
    void AddProgramListener(ProgramListener* listener);
    void RemoveProgramListener(ProgramListener* listener);

private:
    friend class DemonstrationFormProbe;  // tests call the display operations

    explicit DemonstrationForm(StoredProgram stored);

    ProgramDescription program_;
    Player player_;
    std::vector<TPanel*> cells_;
    std::unordered_map<const TControl*, int> cellNumbers_;  // the inverse of cells_
    // Each cell's room for its text in pixels, and how many digits surely fit it (0 for the stored cells: no eliding).
    std::vector<int> cellRoom_;
    std::vector<int> cellDigits_;
    std::vector<std::pair<std::pair<TFont, int>, int>> digitsFitting_;
    // The steps that read input, each with the byte offset its read ended at, ascending.
    std::vector<std::pair<int, int>> inputReads_;
    std::vector<CellValue> memory_;
    std::vector<TControl*> programControls_;
    std::vector<ProgramListener*> programListeners_;
    // The stored panels of the program the form opens with, by cell name, until FormCreate binds them.
    std::vector<std::pair<std::string, TPanel*>> storedCells_;
    bool runHeld_ = false;
    bool scrollsListing_ = false;  // a loaded listing may be taller than its panel
    int listedLines_ = 0;          // the whole rows that fit
    TScrollBar* listingBar_ = nullptr;  // beside a listing taller than its panel
    TRect storedCounter_;  // the step counter and the slider as stored, for runs of few steps
    TRect storedSlider_;

    void RememberStoredProgramControls();
    void MakeListings();
    void BuildListing(const std::vector<std::string>& lines);
    void BuildMemory(const Trace& trace);
    void BuildInput();
    void ArrangeScreen();
    void ShowInputRead(const Frame& frame);
    void ApplyEditedInput();
    int DigitsFitting(const TFont& font, int room);
    void KeepLineInView(int line);
    void ShowListedFrom(int line);
    void SizeStepCounter();
    void BindCell(TPanel& panel, int cell);

    void PlayerChanged(const Player& player) override;
    void ShowFrame(const Frame& frame);
    void ShowScreen(const Frame& frame);
    void ShowRunControl();

    // Display operations: meaning in, colours out.
    void HighlightLine(int line, TColor color = clYellow, std::optional<TColor> textColor = std::nullopt);
    void MarkCodeBlock(const std::vector<int>& lines);
    void ShowCell(int cell, const CellValue& value, Mark mark);
    void MarkCell(TControl& cell, int mark);
    void SetButtons(bool start, bool next, bool stop, bool autoRun, bool pause);

    void BindEvents();
};
