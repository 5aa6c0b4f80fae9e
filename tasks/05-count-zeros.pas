program countzeros;
var
  i, k: integer;
  A: array[1..12] of integer;
begin
  for i := 1 to 12 do
    A[i] := i mod 3;
  k := 0;
  for i := 1 to 12 do
    if A[i] = 0 then
      k := k + 1;
  writeln(k);
end.
