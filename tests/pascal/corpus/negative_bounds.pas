{ expect: output }
const L = -5; H = -1;
var i: integer;
  T: array[L..H] of integer;
  U: array[-2..2] of integer;
begin
  for i := L to H do T[i] := i * 3;
  for i := -2 to 2 do U[i] := T[i - 3] + i;
  for i := 2 downto -2 do write(U[i], ';');
  writeln;
end.
