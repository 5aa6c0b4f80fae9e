{ Half of the steps print a line: a long output the screen and the exports must keep up with. }
program Printing;
var i: integer;
begin
  for i := 1 to 499990 do
    writeln(i, ' ', i mod 7)
end.
