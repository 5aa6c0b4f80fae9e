{ expect: compile-error 6 }
var i: integer;
begin
  for i := 1 to 10 do
  begin
    i := i + 1;
  end;
end.
