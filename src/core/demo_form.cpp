// The form's start-up, its display operations, the screen, and the run control's handlers.
#include "demo_form.h"

#include <cstdio>
#include <string>

namespace {

std::string IntToStr(std::int32_t v) { return std::to_string(v); }

// Format("%3d", v): right-aligned in a field of three, wider when the value needs it.
std::string Format3d(std::int32_t v) {
    char buf[16];
    const int n = std::snprintf(buf, sizeof buf, "%3d", static_cast<int>(v));
    return std::string(buf, static_cast<std::size_t>(n));
}

constexpr LineSet kInitialBlock{4, 6, 7, 11, 12, 13, 14, 15};

}  // namespace

TForm1::TForm1() : TForm("Form1") {
    LoadStoredLayout(*this);
    BindControls();
    BindEvents();
    if (OnCreate) OnCreate();
}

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
    Timer1 = &Component<TTimer>("Timer1");
}

void TForm1::BindEvents() {
    OnCreate = [this] { FormCreate(); };
    bbStart->OnClick = [this] { bbStartClick(); };
    bbNext->OnClick = [this] { bbNextClick(); };
    bbStop->OnClick = [this] { bbStopClick(); };
    bbAuto->OnClick = [this] { bbAutoClick(); };
    bbPauseAuto->OnClick = [this] { bbPauseAutoClick(); };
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
        number.SetCaption(IntToStr(i + 1));
        LineNumbers[static_cast<std::size_t>(i)] = &number;
    }
    for (int j = 0; j < kArraySize; ++j) ZA[static_cast<std::size_t>(j)] = &Component<TPanel>("za" + IntToStr(j));
    MarkCodeBlock(kInitialBlock);
    // Ready: only Start and Auto can be pressed.
    NextStep = 0;
    bbStart->SetEnabled(true);
    bbNext->SetEnabled(false);
    bbStop->SetEnabled(false);
    bbPauseAuto->SetEnabled(false);
}

// --- display operations -------------------------------------------------------------------------

void TForm1::HighlightLine(int line) {
    for (TLabel* label : ACodeString) label->SetColor(clWhite);
    if (line >= 1 && line <= static_cast<int>(ACodeString.size()))
        ACodeString[static_cast<std::size_t>(line - 1)]->SetColor(clYellow);
}

void TForm1::MarkCodeBlock(LineSet lines) {
    for (std::size_t k = 1; k <= ACodeString.size(); ++k)
        ACodeString[k - 1]->SetFontColor(lines.Contains(static_cast<int>(k)) ? clBlue : clBlack);
}

void TForm1::ShowValue(TControl& cell, std::string_view text, bool markWritten) {
    cell.SetCaption(text);
    if (markWritten) MarkCellWritten(cell);
}

void TForm1::MarkCell(TControl& cell, int mark) {
    switch (mark) {
    case -1: cell.SetColor(ReadColor); break;
    case 0: cell.SetColor(clInfoBk); break;
    case 1: cell.SetColor(clYellow); break;
    default: break;
    }
}

void TForm1::ClearArrayMarks() {
    for (TPanel* cell : ZA) cell->SetColor(clInfoBk);
}

void TForm1::ColorArrayCells(IndexSet cells, TColor color) {
    for (int j = 0; j < kArraySize; ++j) {
        if (cells.Contains(j)) ZA[static_cast<std::size_t>(j)]->SetColor(color);
    }
}

void TForm1::AssignI(std::int32_t value) {
    x_i = value;
    ShowValue(*z_i, IntToStr(value), true);
}

void TForm1::IncrementI() {
    x_i = x_i + 1;
    ShowValue(*z_i, IntToStr(x_i), true);
}

void TForm1::StoreA(int index, std::int32_t value) {
    // at(): an index outside the array throws instead of corrupting memory.
    A.at(static_cast<std::size_t>(index)) = value;
    ZA.at(static_cast<std::size_t>(index))->SetCaption(IntToStr(value));
}

// --- the screen ---------------------------------------------------------------------------------

void TForm1::ScreenClear() { mOut->Clear(); }

void TForm1::ScreenWrite(std::int32_t value) {
    const int n = mOut->Lines.Count();
    std::string line = mOut->Lines[n - 1];
    line += Format3d(value);
    mOut->Lines.Put(mOut->Lines.Count() - 1, std::move(line));
}

void TForm1::ScreenNewLine() { mOut->Lines.Add(""); }

void TForm1::ScreenAddLine(std::string_view text) { mOut->Lines.Add(std::string(text)); }

// --- run control --------------------------------------------------------------------------------

void TForm1::SetButtons(bool start, bool next, bool stop, bool autoRun, bool pause) {
    bbStart->SetEnabled(start);
    bbNext->SetEnabled(next);
    bbStop->SetEnabled(stop);
    bbAuto->SetEnabled(autoRun);
    bbPauseAuto->SetEnabled(pause);
}

void TForm1::bbStartClick() {
    SetButtons(false, true, true, false, true);
    HighlightLine(0);
    Auto = false;
    NextStep = 0;
    ExecuteNextStep();
}

void TForm1::bbNextClick() { ExecuteNextStep(); }

void TForm1::bbAutoClick() {
    SetButtons(false, false, true, false, true);
    Auto = true;
    NextStep = 0;
    ExecuteNextStep();
    Timer1->SetEnabled(true);
}

void TForm1::bbPauseAutoClick() {
    if (Auto) {
        Auto = false;
        if (Timer1->Enabled()) Timer1->SetEnabled(false);
        bbNext->SetEnabled(true);
    } else {
        bbNext->SetEnabled(false);
        Auto = true;
        Timer1->SetEnabled(true);
    }
}

void TForm1::Timer1Timer() {
    Timer1->SetEnabled(false);
    ExecuteNextStep();
}

void TForm1::bbStopClick() {
    Timer1->SetEnabled(false);
    Auto = false;
    NextStep = 0;
    HighlightLine(0);
    SetButtons(true, false, false, true, false);
    ShowValue(*z_i, "?!", false);
    MarkCellIdle(*z_i);
    MarkCodeBlock(LineSet{});
    ClearArrayMarks();
    for (TPanel* cell : ZA) cell->SetCaption("?!");
    ScreenAddLine(kClosingMessage);
}
