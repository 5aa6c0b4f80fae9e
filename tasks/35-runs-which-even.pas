program runswhicheven;
var
  s, t: integer;
begin
  readln(s);
  readln(t);
  if (s mod 2 = 0) and (t > s) then
    writeln('YES')
  else
    writeln('NO');
end.
