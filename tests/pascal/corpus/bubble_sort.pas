{ expect: output }
program Bubble;
const N = 12;
var i, j, t: integer;
  A: array[1..N] of integer;
begin
  for i := 1 to N do
    A[i] := (i * 73 + 19) mod 31 - 15;
  for i := 1 to N - 1 do
    for j := 1 to N - i do
      if A[j] > A[j + 1] then
      begin
        t := A[j]; A[j] := A[j + 1]; A[j + 1] := t
      end;
  for i := 1 to N do write(A[i], ' ');
  writeln;
end.
