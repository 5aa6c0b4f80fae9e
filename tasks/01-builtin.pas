program ege;
var 
  i: integer;
  A: array[0..10] of integer;
begin
  for i := 0 to 10 do
    A[i] := 2 + i;
  for i := 0 to 10 do
    write(A[i]:3);
  writeln; 	
  for i := 0 to 4 do
  begin
    A[i]:=A[10-i]-1;
    A[10-i]:=A[i]+3; 
  end;
  for i := 0 to 10 do
    write(A[i]:3);
end.
