// The form's start-up, the presenter that turns a frame into colours and captions, and the run control's handlers.
#include "demo_form.h"

#include "cell_history.h"

#include <algorithm>
#include <string>

namespace {
constexpr TColor kFaultLineColor = 0x000000FF;  // red: the step failed here
}  // namespace

TForm1::TForm1() : TForm("Form1"), player_(RecordBuiltinTrace()) {
    LoadStoredLayout(*this);
    BindControls();
    BindEvents();
    if (OnCreate) OnCreate();
}

TForm1::~TForm1() { player_.RemoveObserver(this); }

void TForm1::BindControls() {
    PageControl1 = &Component<TPageControl>("PageControl1");
    Memo1 = &Component<TMemo>("Memo1");
    mOut = &Component<TMemo>("mOut");
    z_i = &Component<TPanel>("z_i");
    CodePanel = &Component<TPanel>("CodePanel");
    NPanel = &Component<TPanel>("NPanel");
    bbStart = &Component<TBitBtn>("bbStart");
    bbNext = &Component<TBitBtn>("bbNext");
    bbStop = &Component<TBitBtn>("bbStop");
    bbAuto = &Component<TBitBtn>("bbAuto");
    bbPauseAuto = &Component<TBitBtn>("bbPauseAuto");
    bbBack = &Component<TBitBtn>("bbBack");
    lblStep = &Component<TLabel>("lblStep");
    tbTimeline = &Component<TTrackBar>("tbTimeline");
    Timer1 = &Component<TTimer>("Timer1");
}

void TForm1::BindEvents() {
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

void TForm1::FormCreate() {
    const int n = Memo1->Lines.Count();
    ACodeString.assign(static_cast<std::size_t>(n), nullptr);
    LineNumbers.assign(static_cast<std::size_t>(n), nullptr);
    for (int i = 0; i < n; ++i) {
        auto& code = Create<TLabel>("", CodePanel);
        TFont font = code.Font();
        font.Height = HeightForPoints(18);
        font.Bold = true;
        code.SetFont(font);
        code.Align = TAlign::Top;
        code.Transparent = false;
        code.SetColor(clWhite);
        code.SetCaption(Memo1->Lines[i]);
        ACodeString[static_cast<std::size_t>(i)] = &code;

        auto& number = Create<TLabel>("", NPanel);
        font.Color = LineNumberColor;
        number.SetFont(font);
        number.Align = TAlign::Top;
        number.Alignment = TAlignment::Right;
        number.Transparent = false;
        number.SetColor(clWhite);
        number.SetCaption(std::to_string(i + 1));
        LineNumbers[static_cast<std::size_t>(i)] = &number;
    }
    for (int j = 0; j < kArraySize; ++j) {
        ZA[static_cast<std::size_t>(j)] = &Component<TPanel>("za" + std::to_string(j));
    }
    cells_.assign({z_i});
    cells_.insert(cells_.end(), ZA.begin(), ZA.end());
    for (int cell = 0; cell <= kArraySize; ++cell) {
        CellControl(cell)->OnHint = [this, cell] { return CellHistory(player_, cell); };
    }
    RememberStoredProgramControls();
    // Ready, showing the block of the declaration, the first loop and the exchange loop.
    player_.AddObserver(this);
    PlayerChanged(player_);
}

std::int32_t TForm1::NextStepLabel() const {
    return player_.State() == RunState::Ready ? 0 : player_.Shown().nextLabel;
}

int TForm1::CellOf(const TControl& control) const {
    const auto it = std::find(cells_.begin(), cells_.end(), &control);
    return it == cells_.end() ? -1 : static_cast<int>(it - cells_.begin());
}

TPanel* TForm1::CellControl(int cell) const { return cells_.at(static_cast<std::size_t>(cell)); }

// --- the presenter ------------------------------------------------------------------------------

void TForm1::PlayerChanged(const Player&) {
    ShowFrame(player_.Shown());
    ShowRunControl();
}

void TForm1::ShowFrame(const Frame& frame) {
    if (!builtin_) KeepLineInView(frame.line);
    HighlightLine(frame.line, frame.kind == FrameKind::Fault ? kFaultLineColor : clYellow);
    MarkCodeBlock(frame.block);
    for (int cell = 0; cell < static_cast<int>(cells_.size()); ++cell) {
        ShowCell(cell, frame.values[static_cast<std::size_t>(cell)], frame.marks[static_cast<std::size_t>(cell)]);
    }
    mOut->Lines.Assign(frame.screen);
}

void TForm1::ShowRunControl() {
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

void TForm1::HighlightLine(int line, TColor color) {
    for (TLabel* label : ACodeString) label->SetColor(clWhite);
    if (line >= 1 && line <= static_cast<int>(ACodeString.size()))
        ACodeString[static_cast<std::size_t>(line - 1)]->SetColor(color);
}

void TForm1::MarkCodeBlock(const std::vector<int>& lines) {
    for (std::size_t k = 1; k <= ACodeString.size(); ++k) {
        const bool inBlock = std::find(lines.begin(), lines.end(), static_cast<int>(k)) != lines.end();
        ACodeString[k - 1]->SetFontColor(inBlock ? clBlue : clBlack);
    }
}

void TForm1::ShowCell(int cell, const CellValue& value, Mark mark) {
    TPanel& panel = *CellControl(cell);
    panel.SetCaption(value.Text());
    MarkCell(panel, static_cast<int>(mark));
    // The variables keep their last values while a cell shows "?!", as the program's memory does.
    if (!value.known || !builtin_) return;
    if (cell == kCellI) {
        x_i = value.value;
    } else {
        A[static_cast<std::size_t>(cell - 1)] = value.value;
    }
}

void TForm1::MarkCell(TControl& cell, int mark) {
    switch (mark) {
    case -1: cell.SetColor(ReadColor); break;
    case 0: cell.SetColor(clInfoBk); break;
    case 1: cell.SetColor(clYellow); break;
    default: break;
    }
}

void TForm1::SetButtons(bool start, bool next, bool stop, bool autoRun, bool pause) {
    bbStart->SetEnabled(start);
    bbNext->SetEnabled(next);
    bbStop->SetEnabled(stop);
    bbAuto->SetEnabled(autoRun);
    bbPauseAuto->SetEnabled(pause);
}

// --- run control --------------------------------------------------------------------------------

void TForm1::bbStartClick() { player_.Start(); }
void TForm1::bbNextClick() { player_.Next(); }
void TForm1::bbStopClick() { player_.Stop(); }
void TForm1::bbAutoClick() { player_.Auto(); }
void TForm1::bbPauseAutoClick() { player_.Pause(); }
void TForm1::bbBackClick() { player_.Back(); }

// The clock is off while the step runs and on again after it, so each interval starts at a step's end.
void TForm1::Timer1Timer() {
    Timer1->SetEnabled(false);
    player_.Tick();
}

void TForm1::tbTimelineChange() {
    Timer1->SetEnabled(false);  // in automatic mode the next tick counts from the jump
    player_.Seek(tbTimeline->Position());
    ShowRunControl();  // a refused jump puts the slider back
}
