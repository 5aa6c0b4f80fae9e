{ expect: output }
var a, b: integer;
begin
  for a := -7 to 7 do
  begin
    b := 3;
    write(a div b:3, a mod b:3, a div -b:3, a mod -b:3, ' |');
  end;
  writeln;
  a := -2147483647 - 1;
  writeln(a div 2, ' ', a mod 10, ' ', -(a + 1) div -10);
end.
