program prefix;
var
  i: integer;
  A: array[0..10] of integer;
begin
  A[0] := 1;
  for i := 1 to 10 do
    A[i] := A[i - 1] + i;
  for i := 0 to 10 do
    write(A[i]:4);
  writeln;
end.
