program oddsum;
var
  i, s: integer;
  A: array[1..8] of integer;
begin
  for i := 1 to 8 do
    A[i] := 2 * i - 1;
  s := 0;
  for i := 1 to 8 do
    s := s + A[i];
  writeln(s);
end.
