{ expect: output }
var i, s: integer;
begin
  for i := -3 to 12 do
  begin
    s := i * 9;
    if s < 0 then write('минус ')
    else if s < 30 then write('мало ')
    else if s < 60 then write('средне ')
    else if (s >= 90) or (s = 63) then write('много ')
    else write('? ');
    if i mod 4 = 0 then writeln
  end
end.
