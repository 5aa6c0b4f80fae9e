{ expect: output }
program NestedCase;
{ a case inside a case's arm and inside an if's then-branch: the arms and the else after them stay the outer ones' }
var k, m, total: integer;
  A: array[1..6] of integer;
begin
  total := 0;
  for k := 1 to 6 do
  begin
    m := k mod 3;
    case k of
      1, 2:
        case m of
          1: A[k] := 10;
          2: A[k] := 20;
        end;
      3:
        if m = 0 then
          A[k] := 30;
      4..5:
        A[k] := 40 + m
    else
      A[k] := 99
    end;
    if k > 3 then
      case m of
        0: total := total + 1;
      end
    else
      total := total + 100;
    total := total + A[k]
  end;
  writeln('total=', total);
end.
