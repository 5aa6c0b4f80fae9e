{ Half of the steps print a line: 500 000 lines the screen and the exports must keep up with. }
program Printing;
var i: integer;
begin
  for i := 1 to 499990 do
    writeln(i mod 1000:4)
end.
