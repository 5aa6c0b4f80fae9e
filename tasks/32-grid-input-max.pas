program gridmax;
var
  i, j, m: integer;
  T: array[1..3, 1..4] of integer;
begin
  for i := 1 to 3 do
    for j := 1 to 4 do
      read(T[i, j]);
  for i := 1 to 3 do
  begin
    m := T[i, 1];
    for j := 2 to 4 do
      if T[i, j] > m then
        m := T[i, j];
    write(m, ' ');
  end;
  writeln;
end.
