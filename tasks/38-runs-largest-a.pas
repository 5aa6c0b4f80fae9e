program runslargesta;
var
  s, t, A: integer;
begin
  A := 0;
  readln(s);
  readln(t);
  if (s < A) and (t < A) then
    writeln('YES')
  else
    writeln('NO');
end.
