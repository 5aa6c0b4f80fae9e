program symmetric;
var
  i: integer;
  A: array[1..10] of integer;
begin
  for i := 1 to 10 do
    A[i] := 3 * i - 5;
  for i := 1 to 5 do
  begin
    A[i] := A[11 - i] - 2;
    A[11 - i] := A[i] + i;
  end;
  for i := 1 to 10 do
    write(A[i]:4);
  writeln;
end.
