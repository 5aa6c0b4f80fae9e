{ expect: output }
var i, j, m, t: integer;
  B: array[-3..6] of integer;
begin
  for i := 6 downto -3 do
    B[i] := (i * i * 7) mod 11 - i;
  for i := 6 downto -2 do
  begin
    m := i;
    for j := i - 1 downto -3 do
      if B[j] < B[m] then m := j;
    t := B[i]; B[i] := B[m]; B[m] := t;
  end;
  for i := -3 to 6 do write(B[i]:3);
end.
