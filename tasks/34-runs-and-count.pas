program runsandcount;
var
  s, t: integer;
begin
  readln(s);
  readln(t);
  if (s < 5) and (t > -3) then
    writeln('YES')
  else
    writeln('NO');
end.
