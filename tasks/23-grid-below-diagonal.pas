program belowdiagonal;
var
  i, k, n: integer;
  A: array[1..5, 1..5] of integer;
begin
  for i := 1 to 5 do
    for k := 1 to 5 do
      if i > k then
        A[i, k] := 1
      else
        A[i, k] := 0;
  n := 0;
  for i := 1 to 5 do
    for k := 1 to 5 do
      n := n + A[i, k];
  writeln(n);
end.
