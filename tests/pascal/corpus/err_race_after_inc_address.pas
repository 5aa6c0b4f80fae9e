{ expect: division-by-zero 11 }
program RaceAfterInc;
{ inc of a costly element takes A's address, which changes how the later sqr reads its element }
var v1, v2: integer;
  A: array[-1..1] of integer;
begin
  v2 := 0;
  v1 := 0;
  inc(A[v1 + 1], 2);
  v1 := 6;
  writeln((A[1] * (8 div v2)) - (sqr(A[v1 + 0]) div v2));
end.
