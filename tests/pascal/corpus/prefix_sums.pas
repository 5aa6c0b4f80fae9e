{ expect: output }
var i: integer;
  A, P: array[1..10] of integer;
begin
  for i := 1 to 10 do A[i] := 11 - i * 2;
  P[1] := A[1];
  for i := 2 to 10 do
    P[i] := P[i - 1] + A[i];
  for i := 1 to 10 do write(P[i]:4);
  writeln;
  writeln(P[10] - P[3]);
end.
