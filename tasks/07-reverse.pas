program reverse;
var
  i, t: integer;
  A: array[1..10] of integer;
begin
  for i := 1 to 10 do
    A[i] := 3 * i;
  for i := 1 to 5 do
  begin
    t := A[i];
    A[i] := A[11 - i];
    A[11 - i] := t;
  end;
  for i := 1 to 10 do
    write(A[i]:4);
  writeln;
end.
