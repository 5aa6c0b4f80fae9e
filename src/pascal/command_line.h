// The command-line modes that need no window: --run FILE.pas and --trace [OUT] FILE.pas.
#pragma once

// handled is false when the arguments are not one of these modes; the caller then goes on as usual.
// Exit codes: 0 done, 1 unreadable file or compile errors, 2 runtime error or step limit.
int RunPascalCommandLine(int argc, char** argv, bool& handled);
