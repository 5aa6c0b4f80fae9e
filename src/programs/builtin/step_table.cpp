// The step table: one case per step, each naming the listing line it shows and doing what that line does.
#include "demo_program.h"

namespace {
IndexSet Only(int index) {
    IndexSet set;
    set.Include(index);
    return set;
}
}  // namespace

bool DemoProgram::ExecuteNextStep(StepRecord& step) {
    step.Clear();
    const std::size_t printedFrom = NextStep == 0 ? 0 : screen_.size();
    switch (NextStep) {
    case 0:  // 6: for i := 0 to 10 do   (i := 0)
        HighlightLine(6);
        ScreenClear();
        AssignI(0, step);
        MarkCodeBlock({6, 7});
        NextStep = 10;
        break;
    case 10:  // 7: A[i] := 2 + i;
        HighlightLine(7);
        MarkCellRead(kCellI);
        StoreA(x_i, x_i + 2, step);
        ClearArrayMarks();
        MarkArrayWritten(Only(x_i));
        NextStep = 20;
        break;
    case 20:  // 6: for i := 0 to 10 do   (i := i + 1, i <= 10?)
        HighlightLine(6);
        ClearArrayMarks();
        IncrementI(step);
        NextStep = x_i > 10 ? 30 : 10;
        break;
    case 30:  // 8: for i := 0 to 10 do   (i := 0)
        HighlightLine(8);
        AssignI(0, step);
        MarkCodeBlock({8, 9});
        NextStep = 40;
        break;
    case 40:  // 9: write(A[i]:3);
        HighlightLine(9);
        MarkCellIdle(kCellI);
        ClearArrayMarks();
        MarkArrayRead(Only(x_i));
        ScreenWrite(ReadA(x_i));
        NextStep = 50;
        break;
    case 50:  // 8: for i := 0 to 10 do   (i := i + 1, i <= 10?)
        HighlightLine(8);
        ClearArrayMarks();
        IncrementI(step);
        NextStep = x_i > 10 ? 60 : 40;
        break;
    case 60:  // 10: writeln;
        HighlightLine(10);
        MarkCellIdle(kCellI);
        MarkCodeBlock({});
        ClearArrayMarks();
        ScreenNewLine();
        NextStep = 70;
        break;
    case 70:  // 11: for i := 0 to 4 do   (i := 0)
        HighlightLine(11);
        AssignI(0, step);
        MarkCodeBlock({11, 12, 13, 14, 15});
        NextStep = 80;
        break;
    case 80:  // 13: A[i]:=A[10-i]-1;
        HighlightLine(13);
        MarkCellIdle(kCellI);
        StoreA(x_i, ReadA(10 - x_i) - 1, step);
        ClearArrayMarks();
        MarkArrayWritten(Only(x_i));
        MarkArrayRead(Only(10 - x_i));
        NextStep = 85;
        break;
    case 85:  // 14: A[10-i]:=A[i]+3;
        HighlightLine(14);
        StoreA(10 - x_i, ReadA(x_i) + 3, step);
        ClearArrayMarks();
        MarkArrayWritten(Only(10 - x_i));
        MarkArrayRead(Only(x_i));
        NextStep = 90;
        break;
    case 90:  // 11: for i := 0 to 4 do   (i := i + 1, i <= 4?)
        HighlightLine(11);
        ClearArrayMarks();
        IncrementI(step);
        NextStep = x_i > 4 ? 100 : 80;
        break;
    case 100:  // 16: for i := 0 to 10 do   (i := 0)
        HighlightLine(16);
        AssignI(0, step);
        MarkCodeBlock({16, 17});
        NextStep = 110;
        break;
    case 110:  // 17: write(A[i]:3);
        HighlightLine(17);
        MarkCellIdle(kCellI);
        ClearArrayMarks();
        MarkArrayRead(Only(x_i));
        ScreenWrite(ReadA(x_i));
        NextStep = 120;
        break;
    case 120:  // 16: for i := 0 to 10 do   (i := i + 1, i <= 10?)
        HighlightLine(16);
        ClearArrayMarks();
        IncrementI(step);
        NextStep = x_i > 10 ? 170 : 110;
        break;
    case 170:  // 18: end.   The run is over: the same as pressing Stop.
        EndRun();
        NextStep = 0;
        return true;
    default:  // not a step label: nothing happens
        return false;
    }
    Report(step, printedFrom);
    return true;
}
