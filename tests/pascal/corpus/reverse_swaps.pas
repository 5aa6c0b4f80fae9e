{ expect: output }
var i, t: integer;
  A: array[0..8] of integer;
begin
  for i := 0 to 8 do A[i] := i * i - 10;
  for i := 0 to 8 div 2 - 1 do
  begin
    t := A[i];
    A[i] := A[8 - i];
    A[8 - i] := t
  end;
  for i := 0 to 8 do write(A[i]:4);
  writeln
end.
