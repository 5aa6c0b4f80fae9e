program marks;
var
  i, m: integer;
  P: array[1..8] of integer;
  C: array[2..5] of integer;
begin
  for i := 1 to 8 do
    P[i] := (i * 37) mod 100;
  for i := 1 to 8 do
  begin
    case P[i] of
      0..39: m := 2;
      40..59: m := 3;
      60..79: m := 4
    else
      m := 5
    end;
    C[m] := C[m] + 1;
  end;
end.
