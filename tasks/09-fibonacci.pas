program fibonacci;
var
  i: integer;
  F: array[1..12] of integer;
begin
  F[1] := 1;
  F[2] := 1;
  for i := 3 to 12 do
    F[i] := F[i - 1] + F[i - 2];
  for i := 1 to 12 do
    write(F[i]:4);
  writeln;
end.
