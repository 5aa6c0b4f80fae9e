program powers;
var
  i: integer;
  p: int64;
  S: array[1..6] of int64;
begin
  p := 1;
  for i := 1 to 6 do
  begin
    p := p * 1000;
    S[i] := p + i;
  end;
  for i := 1 to 6 do
    writeln(S[i] div 1000);
end.
