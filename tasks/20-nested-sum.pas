program nestedsum;
var
  i, j, s: integer;
  A: array[1..6] of integer;
begin
  for i := 1 to 6 do
    A[i] := i - 3;
  s := 0;
  for i := 1 to 5 do
    for j := i + 1 to 6 do
      s := s + A[i] * A[j];
  writeln(s);
end.
