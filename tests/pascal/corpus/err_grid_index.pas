{ expect: range-error 10 }
program gridindex;
var
  i, k: integer;
  A: array[1..3, 1..3] of integer;
begin
  for i := 1 to 3 do
    for k := 1 to 3 do
      A[i, k] := i * k;
  A[i, k + 1] := A[1, 1];
end.
