{ expect: division-by-zero 13 }
program RaceAfterSqr;
{ sqr(A[v1]) takes A's address, so the later sqr copies its element first: that makes its side the cheaper one,
  and 8 div v2 fails before A[6] is read }
var v1, v2, k: integer;
  A: array[-1..1] of integer;
begin
  v2 := 0;
  v1 := 0;
  k := sqr(A[v1]);
  v1 := 6;
  writeln(k);
  writeln((A[1] * (8 div v2)) - (sqr(A[v1 + 0]) div v2));
end.
