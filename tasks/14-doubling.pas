program doubling;
var
  k, x: integer;
  A: array[1..10] of integer;
begin
  k := 0;
  x := 3;
  repeat
    k := k + 1;
    A[k] := x;
    x := x * 2;
  until x > 500;
  writeln(k, ' ', A[k]);
end.
