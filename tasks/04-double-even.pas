program doubleeven;
var
  i: integer;
  A: array[0..9] of integer;
begin
  for i := 0 to 9 do
    A[i] := 10 - i;
  for i := 0 to 9 do
    if i mod 2 = 0 then
      A[i] := A[i] * 2;
  for i := 0 to 9 do
    write(A[i]:3);
  writeln;
end.
