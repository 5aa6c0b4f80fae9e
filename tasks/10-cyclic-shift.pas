program shift;
var
  i, t: integer;
  A: array[1..9] of integer;
begin
  for i := 1 to 9 do
    A[i] := i + 10;
  t := A[1];
  for i := 1 to 8 do
    A[i] := A[i + 1];
  A[9] := t;
  for i := 1 to 9 do
    write(A[i]:3);
  writeln;
end.
