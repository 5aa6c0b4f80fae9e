{ expect: endless 5 }
var i: integer;
begin
  i := 0;
  while i < 10 do
    i := (i + 1) mod 10;
end.
