{ Bubble sort of 750 numbers: about a million steps, most of them comparisons and swaps. }
program BubbleSort;
const N = 750;
var i, j, t: integer;
  A: array[1..N] of integer;
begin
  for i := 1 to N do
    A[i] := (i * 7919 + 13) mod 1000;
  for i := 1 to N - 1 do
    for j := 1 to N - i do
      if A[j] > A[j + 1] then
      begin
        t := A[j]; A[j] := A[j + 1]; A[j + 1] := t
      end;
  for i := 1 to N do write(A[i], ' ');
  writeln;
end.
