{ expect: output }
var a, b, c: integer;
begin
  a := 6; b := 3; c := -4;
  writeln(a + b * c, ' ', (a + b) * c, ' ', a - b - c, ' ', a div b * c, ' ', -a mod 4);
  writeln(not a, ' ', a and b, ' ', a or c, ' ', not (a > b), ' ', (a > b) and (c < 0));
  if (a > b) or (10 div (b - 3) > 0) then writeln('короткое замыкание');
  if not (a = 6) or (b = 3) and (c = -4) then writeln('да') else writeln('нет');
  writeln(a = b, ' ', a <> b, ' ', c <= -4);
end.
