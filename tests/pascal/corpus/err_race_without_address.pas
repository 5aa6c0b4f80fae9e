{ expect: range-error 9 }
program RaceWithoutAddress;
{ the same race as err_race_after_sqr_address, with nothing taking A's address before: A[6] is read first }
var v1, v2: integer;
  A: array[-1..1] of integer;
begin
  v2 := 0;
  v1 := 6;
  writeln((A[1] * (8 div v2)) - (sqr(A[v1 + 0]) div v2));
end.
