program runsbetweenk;
const
  K = 1;
var
  s, t: integer;
begin
  readln(s);
  readln(t);
  if (s + t > K) and (s - t < K) then
    writeln('ДА')
  else
    writeln('НЕТ');
end.
