{ Sieve of Eratosthenes up to 990, sifted again and again: every cell is written and read many times. }
program Sieve;
const N = 990;
var r, i, j, count: integer;
  A: array[2..N] of integer;
begin
  for r := 1 to 96 do
  begin
    for i := 2 to N do A[i] := 1;
    count := 0;
    for i := 2 to N do
      if A[i] = 1 then
      begin
        count := count + 1;
        j := i + i;
        while j <= N do
        begin
          A[j] := 0;
          j := j + i
        end
      end
  end;
  writeln(count);
end.
