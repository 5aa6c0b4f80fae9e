program rowsums;
var
  i, j, s: integer;
  A: array[0..3] of array[0..3] of integer;
begin
  for i := 0 to 3 do
    for j := 0 to 3 do
      A[i][j] := i * j + 1;
  for i := 0 to 3 do
  begin
    s := 0;
    for j := 0 to 3 do
      s := s + A[i][j];
    write(s:4);
  end;
  writeln;
end.
