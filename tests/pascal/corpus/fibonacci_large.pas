{ expect: output }
var i: integer;
  F: array[1..46] of integer;
begin
  F[1] := 1; F[2] := 1;
  for i := 3 to 46 do F[i] := F[i - 1] + F[i - 2];
  writeln(F[46]);
  writeln(F[46] + F[45], ' ', F[46] * 2 div 3);
end.
