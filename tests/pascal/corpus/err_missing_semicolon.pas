{ expect: compile-error 6 }
var i, j: integer;
begin
  i := 1;
  j := 2
  writeln(i + j);
end.
