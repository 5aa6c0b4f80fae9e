{ expect: compile-error 5 }
var i: integer;
begin
  i := 1;
  writeln(i + k);
end.
