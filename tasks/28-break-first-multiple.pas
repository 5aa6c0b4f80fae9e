program firstmultiple;
var
  i: integer;
  A: array[1..10] of integer;
begin
  for i := 1 to 10 do
    A[i] := i * i + 3;
  for i := 1 to 10 do
    if A[i] mod 13 = 0 then
      break;
  writeln(i, ' ', A[i]);
end.
