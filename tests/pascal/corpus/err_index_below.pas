{ expect: range-error 9 }
var i, k: integer;
  A: array[1..5] of integer;
begin
  k := 3;
  for i := 1 to 5 do
  begin
    writeln(i);
    A[i - k + 1] := 0;
  end;
end.
