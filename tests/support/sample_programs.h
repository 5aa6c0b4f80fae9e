// Programs several window tests play: arrays of other sizes and bounds than the built-in one's.
#pragma once

// A[1..20] written by one loop, B[-3..3] by another from A; prints B[0].
inline const char* const kTwoArrays = R"(program t;
var
  i: integer;
  A: array[1..20] of integer;
  B: array[-3..3] of integer;
begin
  for i := 1 to 20 do
    A[i] := i * 2;
  for i := -3 to 3 do
    B[i] := A[i + 4] - i;
  writeln(B[0]);
end.
)";
