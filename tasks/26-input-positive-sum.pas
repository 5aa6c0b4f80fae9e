program positivesum;
var
  i, n, s: integer;
  A: array[1..10] of integer;
begin
  readln(n);
  for i := 1 to n do
    read(A[i]);
  s := 0;
  for i := 1 to n do
    if A[i] > 0 then
      s := s + A[i];
  writeln(s);
end.
