program maximum;
var
  i, m: integer;
  A: array[1..10] of integer;
begin
  for i := 1 to 10 do
    A[i] := (i * 7) mod 11;
  m := A[1];
  for i := 2 to 10 do
    if A[i] > m then
      m := A[i];
  writeln(m);
end.
