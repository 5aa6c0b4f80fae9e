{ expect: output }
program widths;
var
  x, y: longint;
  b, c: int64;
begin
  x := 50000;
  y := -x;
  b := x;
  writeln(sqr(x), ' ', sqr(b), ' ', sqr(x + 0), ' ', abs(-2147483647 - 1));
  writeln(-x and 255, ' ', -y or 7, ' ', not -y, ' ', - x div 7, ' ', -x mod 7);
  c := 1;
  while c > 0 do
    c := c * 1000 + 7;
  writeln(c, ' ', c div -1, ' ', abs(c));
  b := 9223372036854775807;
  inc(b);
  writeln(b, ' ', b - 1);
end.
