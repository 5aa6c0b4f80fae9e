{ expect: compile-error 5 }
var i: integer;
begin
  i := 3;
  while i do i := i - 1;
end.
