{ expect: output }
PROGRAM Mixed;  // a comment
VAR Total, K: Integer; (* another
   comment over lines *)
  Arr: ARRAY[1..4] OF INTEGER;
BEGIN
  { braces }
  FOR k := 1 TO 4 DO arr[K] := K * K;
  total := 0;
  For K := 4 DownTo 1 Do Total := TOTAL + Arr[k];
  WriteLn('Total=', total:5)
END.
