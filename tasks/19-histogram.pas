program histogram;
var
  i: integer;
  A: array[1..12] of integer;
  C: array[0..4] of integer;
begin
  for i := 1 to 12 do
    A[i] := (i * i) mod 5;
  for i := 0 to 4 do
    C[i] := 0;
  for i := 1 to 12 do
    C[A[i]] := C[A[i]] + 1;
  for i := 0 to 4 do
    write(C[i]:3);
  writeln;
end.
