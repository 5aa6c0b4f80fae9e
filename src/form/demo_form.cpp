// The form's start-up, the presenter that turns a frame into colours and captions, and the run control's handlers.
#include "demo_form.h"

#include "cell_history.h"
#include "cell_name.h"
#include "shown_screen.h"
#include "stored_layout.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {
constexpr TColor kFaultLineColor = 0x000000FF;  // red: the step failed here
}  // namespace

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
    RememberStoredProgramControls();
    // Ready, showing the run's initial block.
    player_.AddObserver(this);
    PlayerChanged(player_);
}

// A cell's history is told only when a tooltip or a screen reader asks for it.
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
    HighlightLine(frame.line, frame.kind == FrameKind::Fault ? kFaultLineColor : clYellow);
    MarkCodeBlock(frame.block);
    for (int cell = 0; cell < static_cast<int>(cells_.size()); ++cell) {
        ShowCell(cell, frame.values[static_cast<std::size_t>(cell)], frame.marks[static_cast<std::size_t>(cell)]);
    }
    mOut->Lines.Assign(ShownScreen(player_.GetTrace(), frame.step, frame.kind == FrameKind::Ended));
}

void DemonstrationForm::ShowRunControl() {
    const Player& p = player_;
    SetButtons(p.CanDo(PlayerCommand::Start), p.CanDo(PlayerCommand::Next), p.CanDo(PlayerCommand::Stop), p.CanDo(PlayerCommand::Auto),
               p.CanDo(PlayerCommand::Pause));
    bbBack->SetEnabled(p.CanDo(PlayerCommand::Back));
    Timer1->SetEnabled(p.State() == RunState::Automatic);
    lblStep->SetCaption("Шаг " + std::to_string(p.Step()) + " из " + std::to_string(p.StepCount()));
    // Before a run the slider rests at 0, the only time it may.
    tbTimeline->SetRange(p.Step() == 0 ? 0 : 1, p.StepCount());
    tbTimeline->SetPosition(p.Step());
}

// --- display operations -------------------------------------------------------------------------

void DemonstrationForm::HighlightLine(int line, TColor color) { CodeListing->Highlight(line, color); }

void DemonstrationForm::MarkCodeBlock(const std::vector<int>& lines) { CodeListing->SetBlock(lines); }

void DemonstrationForm::ShowCell(int cell, const CellValue& value, Mark mark) {
    TPanel& panel = *CellControl(cell);
    panel.SetCaption(Layout().Text(value));
    MarkCell(panel, static_cast<int>(mark));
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

void DemonstrationForm::bbStartClick() { player_.Start(); }
void DemonstrationForm::bbNextClick() { player_.Next(); }
void DemonstrationForm::bbStopClick() { player_.Stop(); }
void DemonstrationForm::bbAutoClick() { player_.Auto(); }
void DemonstrationForm::bbPauseAutoClick() { player_.Pause(); }
void DemonstrationForm::bbBackClick() { player_.Back(); }

// The clock is off while the step runs and on again after it, so each interval starts at a step's end.
void DemonstrationForm::Timer1Timer() {
    Timer1->SetEnabled(false);
    player_.Tick();
}

void DemonstrationForm::tbTimelineChange() {
    Timer1->SetEnabled(false);  // in automatic mode the next tick counts from the jump
    player_.Seek(tbTimeline->Position());
    ShowRunControl();  // a refused jump puts the slider back
}
