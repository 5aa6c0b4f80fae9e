{ expect: division-by-zero 8 }
var i, s: integer;
begin
  s := 0;
  for i := 3 downto -1 do
  begin
    write(s, ' ');
    s := s + 60 div i;
  end;
end.
