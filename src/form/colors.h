// Colour values of the component layer: 0x00BBGGRR for RGB, top byte 0xFF for a system colour.
#pragma once

#include <cstdint>

using TColor = std::uint32_t;

constexpr TColor RgbColor(int r, int g, int b) {
    return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}
constexpr bool IsSystemColor(TColor c) { return (c >> 24) == 0xFF; }
constexpr int RedOf(TColor c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }

constexpr TColor clWhite = 0x00FFFFFF;
constexpr TColor clYellow = 0x0000FFFF;
constexpr TColor clBlue = 0x00FF0000;
constexpr TColor clBlack = 0x00000000;
constexpr TColor clMaroon = 0x00000080;
constexpr TColor clCream = 0x00F0FBFF;
constexpr TColor clSilver = 0x00C0C0C0;

// Cell colours of the demonstration.
constexpr TColor ReadColor = RgbColor(255, 194, 128);
constexpr TColor LineNumberColor = 0x00E9E9E9;
// The line of a failed step: dark red on pale red, 7.6:1.
constexpr TColor FaultLineColor = RgbColor(0xFF, 0xD6, 0xD6);
constexpr TColor FaultTextColor = RgbColor(0x8B, 0x00, 0x00);

// System colours: the window maps these onto the platform palette.
constexpr TColor clWindowText = 0xFF000008;
constexpr TColor clBtnFace = 0xFF00000F;
constexpr TColor clInfoBk = 0xFF000018;

static_assert(ReadColor == 0x0080C2FF);
