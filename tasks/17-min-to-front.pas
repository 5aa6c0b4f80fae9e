program mintofront;
var
  i, m, t: integer;
  A: array[1..10] of integer;
begin
  for i := 1 to 10 do
    A[i] := 20 - (i * 3) mod 11;
  m := 1;
  for i := 2 to 10 do
    if A[i] < A[m] then
      m := i;
  t := A[1];
  A[1] := A[m];
  A[m] := t;
  for i := 1 to 10 do
    write(A[i]:3);
  writeln;
end.
