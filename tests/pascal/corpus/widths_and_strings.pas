{ expect: output }
var x: integer;
begin
  x := -42;
  writeln('[', x:6, ']', '[', x:1, ']', '[', 7:0, ']');
  writeln('Привет':10, '|', 'ok':5, '|', '':3, '|');
  writeln('It''s ', 'a ', 'test', #33);
  write(1, 2, 3);
  writeln;
  writeln;
  write('без перевода строки в конце')
end.
