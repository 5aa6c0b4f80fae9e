{ expect: division-by-zero 6 }
var a, b: integer;
begin
  a := 10; b := 0;
  writeln('a = ', a);
  writeln(a mod b);
end.
