// The name the program's settings and data are stored under in the user's folders.
#pragma once

inline constexpr const char* kAppName = "array-demo";
