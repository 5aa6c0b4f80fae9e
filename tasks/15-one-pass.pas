program onepass;
var
  i, t: integer;
  A: array[1..10] of integer;
begin
  for i := 1 to 10 do
    A[i] := (i * 7 + 3) mod 10;
  for i := 1 to 9 do
    if A[i] > A[i + 1] then
    begin
      t := A[i];
      A[i] := A[i + 1];
      A[i + 1] := t;
    end;
  for i := 1 to 10 do
    write(A[i]:3);
  writeln;
end.
