program twoarrays;
var
  i: integer;
  A, B: array[0..8] of integer;
begin
  for i := 0 to 8 do
    A[i] := 2 * i + 1;
  for i := 0 to 8 do
    B[i] := A[8 - i] - A[i];
  for i := 0 to 8 do
    write(B[i]:4);
  writeln;
end.
