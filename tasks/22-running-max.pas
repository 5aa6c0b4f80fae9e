program runningmax;
var
  i: integer;
  A, M: array[1..10] of integer;
begin
  for i := 1 to 10 do
    A[i] := (i * 4 + 1) mod 7 - 2;
  M[1] := A[1];
  for i := 2 to 10 do
    if A[i] > M[i - 1] then
      M[i] := A[i]
    else
      M[i] := M[i - 1];
  for i := 1 to 10 do
    write(M[i]:3);
  writeln;
end.
