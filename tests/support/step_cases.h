// What the display shows after chosen steps of the built-in run, worked out from the listing by hand.
#pragma once

#include "colors.h"

#include <cstdint>
#include <ostream>
#include <vector>

struct StepCase {
    const char* name;
    int calls;               // steps performed since Start, Start's own step 0 included
    int line;                // highlighted listing line, 0 for none
    std::vector<int> blue;   // lines of the active block
    const char* iCaption;
    TColor iColor;
    const char* cells;       // captions of za0..za10
    const char* marks;       // per cell: . idle, W written, R read
    std::int32_t nextStep;
};

inline void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

inline const char* const kUnset = "?! ?! ?! ?! ?! ?! ?! ?! ?! ?! ?!";
inline const char* const kFilled = "2 3 4 5 6 7 8 9 10 11 12";
inline const char* const kExchanged = "11 10 9 8 7 7 10 11 12 13 14";
inline const char* const kIdle = "...........";

inline const StepCase kSteps[] = {
    {"Step0_AssignsIAndClearsScreen", 1, 6, {6, 7}, "0", clYellow, kUnset, kIdle, 10},
    {"Step10_WritesA0", 2, 7, {6, 7}, "0", ReadColor, "2 ?! ?! ?! ?! ?! ?! ?! ?! ?! ?!", "W..........", 20},
    {"Step10_WithI3_WritesA3", 8, 7, {6, 7}, "3", ReadColor, "2 3 4 5 ?! ?! ?! ?! ?! ?! ?!", "...W.......", 20},
    {"Step20_WithI3_LoopsBack", 9, 6, {6, 7}, "4", clYellow, "2 3 4 5 ?! ?! ?! ?! ?! ?! ?!", kIdle, 10},
    {"Step20_WithI9_LoopsBack", 21, 6, {6, 7}, "10", clYellow, "2 3 4 5 6 7 8 9 10 11 ?!", kIdle, 10},
    {"Step20_WithI10_LeavesLoop", 23, 6, {6, 7}, "11", clYellow, kFilled, kIdle, 30},
    {"Step30_StartsPrinting", 24, 8, {8, 9}, "0", clYellow, kFilled, kIdle, 40},
    {"Step40_ReadsA0", 25, 9, {8, 9}, "0", clInfoBk, kFilled, "R..........", 50},
    {"Step40_ReadsA10", 45, 9, {8, 9}, "10", clInfoBk, kFilled, "..........R", 50},
    {"Step50_WithI10_LeavesLoop", 46, 8, {8, 9}, "11", clYellow, kFilled, kIdle, 60},
    {"Step60_Writeln", 47, 10, {}, "11", clInfoBk, kFilled, kIdle, 70},
    {"Step70_StartsExchange", 48, 11, {11, 12, 13, 14, 15}, "0", clYellow, kFilled, kIdle, 80},
    {"Step80_WithI0_WritesA0ReadsA10", 49, 13, {11, 12, 13, 14, 15}, "0", clInfoBk,
     "11 3 4 5 6 7 8 9 10 11 12", "W.........R", 85},
    {"Step85_WithI0_WritesA10ReadsA0", 50, 14, {11, 12, 13, 14, 15}, "0", clInfoBk,
     "11 3 4 5 6 7 8 9 10 11 14", "R.........W", 90},
    {"Step90_WithI3_LoopsBack", 60, 11, {11, 12, 13, 14, 15}, "4", clYellow, "11 10 9 8 6 7 8 11 12 13 14", kIdle, 80},
    {"Step80_WithI4_WritesA4ReadsA6", 61, 13, {11, 12, 13, 14, 15}, "4", clInfoBk,
     "11 10 9 8 7 7 8 11 12 13 14", "....W.R....", 85},
    {"Step85_WithI4_WritesA6ReadsA4", 62, 14, {11, 12, 13, 14, 15}, "4", clInfoBk, kExchanged, "....R.W....", 90},
    {"Step90_WithI4_LeavesLoop", 63, 11, {11, 12, 13, 14, 15}, "5", clYellow, kExchanged, kIdle, 100},
    {"Step100_StartsSecondPrinting", 64, 16, {16, 17}, "0", clYellow, kExchanged, kIdle, 110},
    {"Step110_ReadsA5", 75, 17, {16, 17}, "5", clInfoBk, kExchanged, ".....R.....", 120},
    {"Step120_WithI10_LeavesLoop", 86, 16, {16, 17}, "11", clYellow, kExchanged, kIdle, 170},
    {"Step170_EndsRun", 87, 0, {}, "?!", clInfoBk, kUnset, kIdle, 0},
};
