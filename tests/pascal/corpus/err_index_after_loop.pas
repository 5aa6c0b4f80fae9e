{ expect: range-error 8 }
var i: integer;
  A: array[0..10] of integer;
begin
  for i := 0 to 10 do
    A[i] := i;
  write('до ошибки ');
  for i := 0 to 10 do A[i + 1] := A[i];
end.
