program sieve;
var
  i, k: integer;
  P: array[2..20] of boolean;
begin
  for i := 2 to 20 do
    P[i] := true;
  for i := 2 to 4 do
    if P[i] then
    begin
      k := i * i;
      while k <= 20 do
      begin
        P[k] := false;
        k := k + i;
      end;
    end;
  for i := 2 to 20 do
    if P[i] then
      write(i, ' ');
  writeln;
end.
