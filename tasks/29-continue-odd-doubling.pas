program doublingodd;
var
  i: integer;
  A: array[0..9] of integer;
begin
  for i := 0 to 9 do
    A[i] := 10 - i;
  for i := 0 to 9 do
  begin
    if not odd(A[i]) then
      continue;
    A[i] := A[i] * 2;
  end;
end.
