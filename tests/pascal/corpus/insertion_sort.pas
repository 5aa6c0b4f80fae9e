{ expect: output }
var i, j, x: integer;
  A: array[0..9] of integer;
begin
  for i := 0 to 9 do A[i] := (i * 7 + 3) mod 10 * (1 - 2 * (i mod 2));
  for i := 1 to 9 do
  begin
    x := A[i];
    j := i - 1;
    while (j >= 0) and (A[j] > x) do
    begin
      A[j + 1] := A[j];
      j := j - 1
    end;
    A[j + 1] := x
  end;
  for i := 0 to 9 do write(A[i], ' ');
end.
