program runsdoubling;
var
  s, t: integer;
begin
  readln(s);
  readln(t);
  while s < t do
    s := s * 2;
  if s = t then
    writeln('YES')
  else
    writeln('NO');
end.
