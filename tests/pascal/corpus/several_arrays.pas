{ expect: output }
var i, j, k: integer;
  A: array[1..5] of integer;
  B: array[1..4] of integer;
  C: array[1..9] of integer;
begin
  for i := 1 to 5 do A[i] := i * 2;
  for i := 1 to 4 do B[i] := i * 3 - 1;
  i := 1; j := 1; k := 1;
  while (i <= 5) and (j <= 4) do
  begin
    if A[i] <= B[j] then begin C[k] := A[i]; i := i + 1 end
    else begin C[k] := B[j]; j := j + 1 end;
    k := k + 1
  end;
  while i <= 5 do begin C[k] := A[i]; i := i + 1; k := k + 1 end;
  while j <= 4 do begin C[k] := B[j]; j := j + 1; k := k + 1 end;
  for k := 1 to 9 do write(C[k]:3);
  writeln;
end.
