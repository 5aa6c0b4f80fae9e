{ The smallest run: what starting the command line costs by itself. }
program Tiny;
begin
  writeln(1)
end.
