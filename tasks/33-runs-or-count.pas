program runsorcount;
var
  s, t: integer;
begin
  readln(s);
  readln(t);
  if (s > 10) or (t > 10) then
    writeln('YES')
  else
    writeln('NO');
end.
