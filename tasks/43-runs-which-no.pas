program runswhichno;
var
  s, t: integer;
begin
  readln(s);
  readln(t);
  if (s >= 0) and (t mod 5 <> 0) then
    writeln('YES')
  else
    writeln('NO');
end.
