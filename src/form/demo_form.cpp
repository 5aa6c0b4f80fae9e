// The form's start-up, the presenter that turns a frame into colours and captions, and the run control's handlers.
#include "demo_form.h"

#include "cell_history.h"
#include "cell_name.h"
#include "shown_screen.h"
#include "stored_layout.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>

std::string InputLinesOf(std::string_view input) {
    if (input.ends_with("\r\n")) return std::string(input.substr(0, input.size() - 2));
    if (input.ends_with('\n')) return std::string(input.substr(0, input.size() - 1));
    return std::string(input);
}

std::string InputOfLines(std::string_view lines) {
    if (lines.empty() || lines.ends_with('\n')) return std::string(lines);
    return std::string(lines) + "\n";
}

DemonstrationForm::DemonstrationForm() : DemonstrationForm(TheStoredProgram()) {}

DemonstrationForm::DemonstrationForm(StoredProgram stored)
    : TForm("Form1"), program_(std::move(stored.description)), player_(std::move(stored.trace)) {
    storedCells_ = LoadStoredLayout(*this);
    BindEvents();
    if (OnCreate) OnCreate();
}

DemonstrationForm::~DemonstrationForm() { player_.RemoveObserver(this); }

void DemonstrationForm::BindEvents() {
    OnCreate = [this] { FormCreate(); };
    bbStart->OnClick = [this] { bbStartClick(); };
    bbNext->OnClick = [this] { bbNextClick(); };
    bbStop->OnClick = [this] { bbStopClick(); };
    bbAuto->OnClick = [this] { bbAutoClick(); };
    bbPauseAuto->OnClick = [this] { bbPauseAutoClick(); };
    bbBack->OnClick = [this] { bbBackClick(); };
    tbTimeline->OnChange = [this] { tbTimelineChange(); };
    Timer1->OnTimer = [this] { Timer1Timer(); };
}

// The listing from the copy tab's lines, and the stored cells bound to the run's memory by their names.
void DemonstrationForm::FormCreate() {
    MakeListings();
    CodeListing->SetLines(Memo1->Lines.All());
    NumberListing->SetLines(Memo1->Lines.All());
    cells_.assign(static_cast<std::size_t>(Layout().CellCount()), nullptr);
    for (const auto& [name, panel] : storedCells_) {
        const int cell = CellNamed(Layout(), name);
        if (cell < 0) throw std::logic_error("stored cell " + name + " is not in the stored program's memory");
        BindCell(*panel, cell);
    }
    storedCells_.clear();
    if (std::find(cells_.begin(), cells_.end(), nullptr) != cells_.end())
        throw std::logic_error("the stored layout shows only part of the stored program's memory");
    memory_.assign(cells_.size(), CellValue{});
    cellRoom_.assign(cells_.size(), 0);
    cellDigits_.assign(cells_.size(), 0);
    storedCounter_ = lblStep->Bounds();
    storedSlider_ = tbTimeline->Bounds();
    RememberStoredProgramControls();
    // Ready, showing the run's initial block.
    player_.AddObserver(this);
    PlayerChanged(player_);
}

// The code and its numbers in the built-in listing's bold 18 points on white, a row as high as the font's line.
void DemonstrationForm::MakeListings() {
    TFont font{"Tahoma", HeightForPoints(18), true, clBlack};
    const auto make = [&](const char* name, TPanel* panel) {
        auto& listing = Create<TListing>(name, panel);
        listing.Align = TAlign::Client;
        listing.SetBounds({0, 0, panel->Bounds().Width, panel->Bounds().Height});
        listing.SetColor(clWhite);
        listing.SetFont(font);
        return &listing;
    };
    CodeListing = make("CodeListing", CodePanel);
    font.Color = LineNumberColor;
    NumberListing = make("NumberListing", NPanel);
    NumberListing->ShowsNumbers = true;
    NumberListing->Alignment = TAlignment::Right;
}

// A cell's history is told only when a tooltip or a screen reader asks for it.
void DemonstrationForm::BindCell(TPanel& panel, int cell) {
    cells_[static_cast<std::size_t>(cell)] = &panel;
    cellNumbers_[&panel] = cell;
    panel.OnHint = [this, cell] { return CellHistory(player_, cell); };
}

std::int32_t DemonstrationForm::NextStepLabel() const {
    return player_.State() == RunState::Ready ? 0 : player_.Shown().nextLabel;
}

int DemonstrationForm::CellOf(const TControl& control) const {
    const auto found = cellNumbers_.find(&control);
    return found == cellNumbers_.end() ? -1 : found->second;
}

TPanel* DemonstrationForm::CellControl(int cell) const { return cells_.at(static_cast<std::size_t>(cell)); }

std::string DemonstrationForm::CellText(int cell) const {
    return Layout().Text(player_.Shown().values.at(static_cast<std::size_t>(cell)));
}

TPanel* DemonstrationForm::CellControl(std::string_view name) const {
    const int cell = CellNamed(Layout(), name);
    if (cell < 0) throw std::out_of_range("no memory cell " + std::string(name));
    return CellControl(cell);
}

void DemonstrationForm::AddProgramListener(ProgramListener* listener) {
    if (std::find(programListeners_.begin(), programListeners_.end(), listener) == programListeners_.end())
        programListeners_.push_back(listener);
}

void DemonstrationForm::RemoveProgramListener(ProgramListener* listener) { std::erase(programListeners_, listener); }

// --- the presenter ------------------------------------------------------------------------------

void DemonstrationForm::PlayerChanged(const Player&) {
    ShowFrame(player_.Shown());
    ShowRunControl();
}

void DemonstrationForm::ShowFrame(const Frame& frame) {
    if (scrollsListing_) KeepLineInView(frame.line);
    const bool failed = frame.kind == FrameKind::Fault;
    if (failed) {
        HighlightLine(frame.line, FaultLineColor, FaultTextColor);
    } else {
        HighlightLine(frame.line);
    }
    MarkCodeBlock(frame.block);
    for (int cell = 0; cell < static_cast<int>(cells_.size()); ++cell) {
        ShowCell(cell, frame.values[static_cast<std::size_t>(cell)], frame.marks[static_cast<std::size_t>(cell)]);
    }
    ShowScreen(frame);
    ShowInputRead(frame);
}

// The program's output, and below it a failed step's message, set apart as an error.
void DemonstrationForm::ShowScreen(const Frame& frame) {
    std::vector<std::string> screen = ShownScreen(player_.GetTrace(), frame.step, frame.kind == FrameKind::Ended);
    if (frame.kind != FrameKind::Fault) {
        mOut->SetErrorLine(-1);
        mOut->Lines.Assign(screen);
        return;
    }
    // A line the program left unfinished is ended first, as the console would.
    if (!screen.empty() && !screen.back().empty()) screen.emplace_back();
    AddScreenLine(screen, std::string(kErrorPrefix) + frame.faultMessage);
    mOut->SetErrorLine(static_cast<int>(screen.size()) - 1);
    mOut->Lines.Assign(screen);
}

void DemonstrationForm::HoldRunControl(bool held) {
    if (held == runHeld_) return;
    runHeld_ = held;
    ShowRunControl();
}

// While a run is shown, the input read so far and the shown step's own read; before a run and after it, the
// field is the pupil's to edit and marks nothing.
void DemonstrationForm::ShowInputRead(const Frame& frame) {
    if (InputMemo == nullptr) return;
    if (player_.State() == RunState::Ready) {
        InputMemo->ShowRead(0, -1);
        return;
    }
    const auto after = std::upper_bound(inputReads_.begin(), inputReads_.end(), std::pair(frame.step, INT_MAX));
    const int readEnd = after == inputReads_.begin() ? 0 : std::prev(after)->second;
    const bool readsNow = after != inputReads_.begin() && std::prev(after)->first == frame.step;
    const int from = readsNow ? readEnd - static_cast<int>(player_.GetTrace().InputAt(frame.step).size()) : -1;
    InputMemo->ShowRead(readEnd, from);
}

// A run begun after the input was edited plays the program on the new input.
void DemonstrationForm::ApplyEditedInput() {
    if (InputMemo == nullptr || !RebuildWithInput || player_.State() != RunState::Ready) return;
    const std::string input = InputOfLines(InputMemo->Text());
    if (input != InputOfLines(InputLinesOf(program_.input))) RebuildWithInput(input);  // InputMemo goes with it
}

void DemonstrationForm::ShowRunControl() {
    const Player& p = player_;
    const auto can = [&](PlayerCommand command) { return !runHeld_ && p.CanDo(command); };
    SetButtons(can(PlayerCommand::Start), can(PlayerCommand::Next), can(PlayerCommand::Stop), can(PlayerCommand::Auto),
               can(PlayerCommand::Pause));
    bbBack->SetEnabled(can(PlayerCommand::Back));
    tbTimeline->SetEnabled(!runHeld_);
    Timer1->SetEnabled(p.State() == RunState::Automatic);
    lblStep->SetCaption("Шаг " + std::to_string(p.Step()) + " из " + std::to_string(p.StepCount()));
    if (InputMemo != nullptr) InputMemo->SetReadOnly(p.State() != RunState::Ready);
    // Before a run the slider rests at 0, the only time it may.
    tbTimeline->SetRange(p.Step() == 0 ? 0 : 1, p.StepCount());
    tbTimeline->SetPosition(p.Step());
}

// --- display operations -------------------------------------------------------------------------

void DemonstrationForm::HighlightLine(int line, TColor color, std::optional<TColor> textColor) {
    CodeListing->Highlight(line, color, textColor);
}

void DemonstrationForm::MarkCodeBlock(const std::vector<int>& lines) { CodeListing->SetBlock(lines); }

void DemonstrationForm::ShowCell(int cell, const CellValue& value, Mark mark) {
    TPanel& panel = *CellControl(cell);
    const auto c = static_cast<std::size_t>(cell);
    std::string text = Layout().Text(value);
    if (cellRoom_[c] > 0 && static_cast<int>(text.size()) > cellDigits_[c])
        text = FittedCellText(text, panel.Font(), cellRoom_[c], MeasureText);
    panel.SetCaption(text);
    // An absent cell (a list's place past its end) is hollow; a step that touched it (pop) still marks it.
    panel.SetHollow(value.absent);
    if (value.absent && mark == Mark::Idle) {
        panel.SetColor(MemoryPanel->Color());
    } else {
        MarkCell(panel, static_cast<int>(mark));
    }
    // The memory keeps its last values while a cell shows "?!", as the program's memory does.
    if (value.known) memory_[static_cast<std::size_t>(cell)] = value;
}

void DemonstrationForm::MarkCell(TControl& cell, int mark) {
    switch (mark) {
    case -1: cell.SetColor(ReadColor); break;
    case 0: cell.SetColor(clInfoBk); break;
    case 1: cell.SetColor(clYellow); break;
    default: break;
    }
}

void DemonstrationForm::SetButtons(bool start, bool next, bool stop, bool autoRun, bool pause) {
    bbStart->SetEnabled(start);
    bbNext->SetEnabled(next);
    bbStop->SetEnabled(stop);
    bbAuto->SetEnabled(autoRun);
    bbPauseAuto->SetEnabled(pause);
}

// --- run control --------------------------------------------------------------------------------

void DemonstrationForm::bbStartClick() {
    ApplyEditedInput();
    player_.Start();
}
void DemonstrationForm::bbNextClick() {
    ApplyEditedInput();
    player_.Next();
}
void DemonstrationForm::bbStopClick() { player_.Stop(); }
void DemonstrationForm::bbAutoClick() {
    ApplyEditedInput();
    player_.Auto();
}
void DemonstrationForm::bbPauseAutoClick() { player_.Pause(); }
void DemonstrationForm::bbBackClick() { player_.Back(); }

// The clock is off while the step runs and on again after it, so each interval starts at a step's end.
void DemonstrationForm::Timer1Timer() {
    Timer1->SetEnabled(false);
    player_.Tick();
}

void DemonstrationForm::tbTimelineChange() {
    if (runHeld_) {
        ShowRunControl();  // the slider goes back where the exercise keeps the run
        return;
    }
    Timer1->SetEnabled(false);  // in automatic mode the next tick counts from the jump
    const int step = tbTimeline->Position();
    ApplyEditedInput();
    player_.Seek(std::min(step, player_.StepCount()));
    ShowRunControl();  // a refused jump puts the slider back
}
