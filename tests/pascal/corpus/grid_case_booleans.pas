{ expect: output }
program gridcase;
var
  i, j, n: integer;
  found: boolean;
  G: array[1..4, 0..3] of integer;
  H: array[0..2] of array[1..2] of integer;
  F: array[1..4] of boolean;
begin
  for i := 1 to 4 do
    for j := 0 to 3 do
      case (i + j) mod 4 of
        0: G[i, j] := i;
        1, 2: G[i][j] := -j
      else
        inc(G[i, j], i * j)
      end;
  n := 0;
  found := false;
  for i := 1 to 4 do
  begin
    F[i] := odd(G[i, i - 1]);
    for j := 0 to 3 do
    begin
      if G[i, j] < 0 then continue;
      inc(n);
      if G[i, j] > 5 then
      begin
        found := true;
        break;
      end;
    end;
  end;
  for i := 0 to 2 do
    for j := 1 to 2 do
      H[i][j] := G[i + 1, j] * 10;
  writeln(n, ' ', found, ' ', F[1], ' ', not F[2] or found, ' ', i, ' ', j);
  dec(n, 3);
  writeln(n:4, H[2, 2]:5);
end.
