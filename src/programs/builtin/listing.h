// The demonstrated Pascal program, line 1 first. Trailing blanks and the tab are part of the text.
#pragma once

#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 18> kListing = {
    "program ege;",
    "var ",
    "  i: integer;",
    "  A: array[0..10] of integer;",
    "begin",
    "  for i := 0 to 10 do",
    "    A[i] := 2 + i;",
    "  for i := 0 to 10 do",
    "    write(A[i]:3);",
    "  writeln; \t",
    "  for i := 0 to 4 do",
    "  begin",
    "    A[i]:=A[10-i]-1;",
    "    A[10-i]:=A[i]+3; ",
    "  end;",
    "  for i := 0 to 10 do",
    "    write(A[i]:3);",
    "end.",
};
