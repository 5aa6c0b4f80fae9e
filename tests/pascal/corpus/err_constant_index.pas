{ expect: compile-error 5 }
var A: array[1..5] of integer;
begin
  A[1] := 1;
  A[6] := 2;
end.
