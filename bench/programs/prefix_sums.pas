{ Prefix sums over 490 numbers, again and again: almost every step reads two cells and writes one. }
program PrefixSums;
const N = 490;
var i, r: integer;
  A, S: array[1..N] of integer;
begin
  for i := 1 to N do A[i] := (i * 37) mod 101 - 50;
  for r := 1 to 1000 do
  begin
    S[1] := A[1] + r;
    for i := 2 to N do
      S[i] := S[i - 1] + A[i]
  end;
  writeln(S[N]);
end.
