program digitmax;
var
  x, L, M: integer;
begin
  readln(x);
  L := 0;
  M := 0;
  while x > 0 do
  begin
    L := L + 1;
    if x mod 10 > M then
      M := x mod 10;
    x := x div 10;
  end;
  writeln(L);
  writeln(M);
end.
