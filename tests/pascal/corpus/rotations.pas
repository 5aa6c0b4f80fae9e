{ expect: output }
var i, t, k: integer;
  A: array[0..6] of integer;
begin
  for i := 0 to 6 do A[i] := 10 * (i + 1);
  for k := 1 to 2 do
  begin
    t := A[0];
    for i := 0 to 5 do A[i] := A[i + 1];
    A[6] := t;
  end;
  for i := 0 to 6 do write(A[i]:3);
  writeln;
  t := A[6];
  for i := 6 downto 1 do A[i] := A[i - 1];
  A[0] := t;
  for i := 0 to 6 do write(A[i]:3);
  writeln;
end.
