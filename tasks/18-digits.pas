program digits;
var
  i: integer;
  A: array[0..14] of integer;
begin
  A[0] := 2;
  A[1] := 7;
  for i := 2 to 14 do
    A[i] := (A[i - 1] + A[i - 2]) mod 10;
  for i := 0 to 14 do
    write(A[i]);
  writeln;
end.
