program bubble;
var
  i, j, t: integer;
  A: array[1..8] of integer;
begin
  for i := 1 to 8 do
    A[i] := (i * 5 + 2) mod 9;
  for i := 1 to 7 do
    for j := 1 to 8 - i do
      if A[j] > A[j + 1] then
      begin
        t := A[j];
        A[j] := A[j + 1];
        A[j + 1] := t;
      end;
  for i := 1 to 8 do
    write(A[i]:3);
  writeln;
end.
