program firstabove;
var
  i, k: integer;
  A: array[1..10] of integer;
begin
  for i := 1 to 10 do
    A[i] := (i * 5) mod 13;
  k := 9;
  i := 1;
  while (i < 10) and (A[i] <= k) do
    i := i + 1;
  writeln(i);
end.
