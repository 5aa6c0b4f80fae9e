{ expect: output }
var n, s, d: integer;
begin
  n := 1234567; s := 0;
  while n > 0 do
  begin
    s := s + n mod 10;
    n := n div 10
  end;
  writeln('сумма цифр ', s);
  n := 0; d := 1;
  repeat
    n := n + 1;
    d := d * 2
  until d > 1000;
  writeln(n, ' ', d);
  repeat n := n - 1 until true;
  writeln(n)
end.
