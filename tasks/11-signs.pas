program signs;
var
  i, p, n: integer;
  A: array[-5..5] of integer;
begin
  for i := -5 to 5 do
    A[i] := i * i - 2 * i - 8;
  p := 0;
  n := 0;
  for i := -5 to 5 do
    if A[i] > 0 then
      p := p + 1
    else
      if A[i] < 0 then
        n := n + 1;
  writeln(p, ' ', n);
end.
