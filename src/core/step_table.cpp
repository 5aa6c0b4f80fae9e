// The step table: one case per step, each naming the listing line it shows and doing what that line does.
#include "demo_form.h"

namespace {
IndexSet Only(int index) {
    IndexSet set;
    set.Include(index);
    return set;
}
}  // namespace

void TForm1::ExecuteNextStep() {
    switch (NextStep) {
    case 0:  // 6: for i := 0 to 10 do   (i := 0)
        HighlightLine(6);
        ScreenClear();
        AssignI(0);
        MarkCodeBlock({6, 7});
        NextStep = 10;
        break;
    case 10:  // 7: A[i] := 2 + i;
        HighlightLine(7);
        MarkCellRead(*z_i);
        StoreA(x_i, x_i + 2);
        ClearArrayMarks();
        MarkArrayWritten(Only(x_i));
        NextStep = 20;
        break;
    case 20:  // 6: for i := 0 to 10 do   (i := i + 1, i <= 10?)
        HighlightLine(6);
        ClearArrayMarks();
        IncrementI();
        NextStep = x_i > 10 ? 30 : 10;
        break;
    case 30:  // 8: for i := 0 to 10 do   (i := 0)
        HighlightLine(8);
        AssignI(0);
        MarkCodeBlock({8, 9});
        NextStep = 40;
        break;
    case 40:  // 9: write(A[i]:3);
        HighlightLine(9);
        MarkCellIdle(*z_i);
        ClearArrayMarks();
        MarkArrayRead(Only(x_i));
        ScreenWrite(A.at(static_cast<std::size_t>(x_i)));
        NextStep = 50;
        break;
    case 50:  // 8: for i := 0 to 10 do   (i := i + 1, i <= 10?)
        HighlightLine(8);
        ClearArrayMarks();
        IncrementI();
        NextStep = x_i > 10 ? 60 : 40;
        break;
    case 60:  // 10: writeln;
        HighlightLine(10);
        MarkCellIdle(*z_i);
        MarkCodeBlock({});
        ClearArrayMarks();
        ScreenNewLine();
        NextStep = 70;
        break;
    case 70:  // 11: for i := 0 to 4 do   (i := 0)
        HighlightLine(11);
        AssignI(0);
        MarkCodeBlock({11, 12, 13, 14, 15});
        NextStep = 80;
        break;
    case 80:  // 13: A[i]:=A[10-i]-1;
        HighlightLine(13);
        MarkCellIdle(*z_i);
        StoreA(x_i, A.at(static_cast<std::size_t>(10 - x_i)) - 1);
        ClearArrayMarks();
        MarkArrayWritten(Only(x_i));
        MarkArrayRead(Only(10 - x_i));
        NextStep = 85;
        break;
    case 85:  // 14: A[10-i]:=A[i]+3;
        HighlightLine(14);
        StoreA(10 - x_i, A.at(static_cast<std::size_t>(x_i)) + 3);
        ClearArrayMarks();
        MarkArrayWritten(Only(10 - x_i));
        MarkArrayRead(Only(x_i));
        NextStep = 90;
        break;
    case 90:  // 11: for i := 0 to 4 do   (i := i + 1, i <= 4?)
        HighlightLine(11);
        ClearArrayMarks();
        IncrementI();
        NextStep = x_i > 4 ? 100 : 80;
        break;
    case 100:  // 16: for i := 0 to 10 do   (i := 0)
        HighlightLine(16);
        AssignI(0);
        MarkCodeBlock({16, 17});
        NextStep = 110;
        break;
    case 110:  // 17: write(A[i]:3);
        HighlightLine(17);
        MarkCellIdle(*z_i);
        ClearArrayMarks();
        MarkArrayRead(Only(x_i));
        ScreenWrite(A.at(static_cast<std::size_t>(x_i)));
        NextStep = 120;
        break;
    case 120:  // 16: for i := 0 to 10 do   (i := i + 1, i <= 10?)
        HighlightLine(16);
        ClearArrayMarks();
        IncrementI();
        NextStep = x_i > 10 ? 170 : 110;
        break;
    case 170:  // 18: end.   The run is over: the same as pressing Stop.
        bbStopClick();
        return;
    default:  // not a step label: nothing happens, not even the clock
        return;
    }
    if (Auto) Timer1->SetEnabled(true);
}
