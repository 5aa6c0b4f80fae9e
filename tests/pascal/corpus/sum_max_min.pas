{ expect: output }
program SumMaxMin;
const N = 10;
var i, s, mx, mn, imax: integer;
  A: array[1..N] of integer;
begin
  for i := 1 to N do
    A[i] := (i * 37 + 11) mod 23 - 9;
  s := 0; mx := A[1]; mn := A[1]; imax := 1;
  for i := 1 to N do
  begin
    s := s + A[i];
    if A[i] > mx then begin mx := A[i]; imax := i end;
    if A[i] < mn then mn := A[i];
  end;
  writeln('Сумма: ', s);
  writeln('Максимум ', mx, ' на месте ', imax, ', минимум ', mn);
end.
