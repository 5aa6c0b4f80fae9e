program balance;
var
  i, k: integer;
  A: array[1..10] of integer;
begin
  for i := 1 to 10 do
    A[i] := (i * 7) mod 11 - 5;
  k := 0;
  for i := 1 to 10 do
    if A[i] > 0 then
      inc(k)
    else if A[i] < 0 then
      dec(k, 2);
end.
