program runssumcount;
var
  s, t: integer;
begin
  readln(s);
  readln(t);
  if (s + t) mod 3 = 0 then
    writeln('YES')
  else
    writeln('NO');
end.
