program runslargestn;
const
  N = 1;
var
  s, t, k: integer;
begin
  readln(s);
  readln(t);
  k := 0;
  while s + t < N do
  begin
    s := s + 2;
    k := k + 1;
  end;
  if k > 2 then
    writeln('YES')
  else
    writeln('NO');
end.
