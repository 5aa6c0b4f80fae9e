{ expect: output }
var i, n, cnt: integer;
  A: array[1..20] of integer;
begin
  n := 5;
  for i := 1 to n do
  begin
    n := n + 2;
    A[i] := n;
  end;
  cnt := 0;
  for i := 10 to 3 do cnt := cnt + 1;
  for i := 3 downto 10 do cnt := cnt + 1;
  writeln(n, ' ', cnt);
  for i := 1 to 5 do write(A[i]:3);
end.
