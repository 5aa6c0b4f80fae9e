// The demonstration window's form: its controls, the state of the demonstrated program, and all logic.
#pragma once

#include "byte_set.h"
#include "form.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

inline constexpr std::string_view kClosingMessage = "Программа закончена...";
inline constexpr int kArraySize = 11;

class TForm1 : public TForm {
public:
    // Builds the form from its stored layout, then runs FormCreate.
    TForm1();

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
    TTimer* Timer1;

    // Event handlers.
    void FormCreate();
    void bbStartClick();
    void bbNextClick();
    void bbStopClick();
    void bbAutoClick();
    void bbPauseAutoClick();
    void Timer1Timer();

    // The demonstrated variables and the memory cells that show them.
    std::int32_t x_i = 0;
    std::array<std::int32_t, kArraySize> A{};
    std::array<TPanel*, kArraySize> ZA{};

    // Read access for views and tests.
    bool IsAuto() const { return Auto; }
    std::int32_t NextStepLabel() const { return NextStep; }
    const std::vector<TLabel*>& CodeLines() const { return ACodeString; }
    std::vector<TLabel*> LineNumbers;

private:
    friend class TForm1Probe;  // tests drive single steps

    bool Auto = false;
    std::int32_t NextStep = 0;
    std::vector<TLabel*> ACodeString;

    void ExecuteNextStep();

    // Display operations of the steps.
    void HighlightLine(int line);
    void MarkCodeBlock(LineSet lines);
    void ShowValue(TControl& cell, std::string_view text, bool markWritten);
    void MarkCell(TControl& cell, int mark);
    void MarkCellRead(TControl& cell) { MarkCell(cell, -1); }
    void MarkCellIdle(TControl& cell) { MarkCell(cell, 0); }
    void MarkCellWritten(TControl& cell) { MarkCell(cell, 1); }
    void ClearArrayMarks();
    void ColorArrayCells(IndexSet cells, TColor color);
    void MarkArrayRead(IndexSet cells) { ColorArrayCells(cells, ReadColor); }
    void MarkArrayWritten(IndexSet cells) { ColorArrayCells(cells, clYellow); }

    // The statements "i := v" and "i := i + 1" as the memory cells show them.
    void AssignI(std::int32_t value);
    void IncrementI();
    // A[index] := value, shown in its cell.
    void StoreA(int index, std::int32_t value);

    // The screen: what write, writeln and the closing message do to mOut.
    void ScreenClear();
    void ScreenWrite(std::int32_t value);
    void ScreenNewLine();
    void ScreenAddLine(std::string_view text);

    void SetButtons(bool start, bool next, bool stop, bool autoRun, bool pause);
    void BindControls();
    void BindEvents();
};

// Creates the controls of the demonstration window as they are stored, before any code runs.
void LoadStoredLayout(TForm1& form);
