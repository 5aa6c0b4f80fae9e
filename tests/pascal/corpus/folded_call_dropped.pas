{ expect: output }
program FoldedCall;
{ sqr(10) is folded to 100 before "x or true" is: the element outside its array is never read }
const N = 6;
var i: integer;
  c: boolean;
  B: array[0..1] of integer;
begin
  i := -1;
  c := (sqr(10) < B[i]) or (-N and 217 >= -(6));
  writeln(c);
end.
