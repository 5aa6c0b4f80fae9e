{ expect: output }
var i, even, neg, divisible: integer;
  A: array[1..15] of integer;
begin
  for i := 1 to 15 do A[i] := (i * 29) mod 17 - 8;
  even := 0; neg := 0; divisible := 0;
  for i := 1 to 15 do
  begin
    if A[i] mod 2 = 0 then even := even + 1;
    if A[i] < 0 then neg := neg + 1;
    if (A[i] mod 3 = 0) and (A[i] <> 0) then divisible := divisible + 1
  end;
  writeln('чётных: ', even, ', отрицательных: ', neg, ', кратных 3: ', divisible);
end.
