{ expect: output }
var i: integer;
  A: array[1..3] of integer;
begin
  for i := 1 to 3 do A[i] := i;
  if A[1] > 5 then writeln('never')
end.
