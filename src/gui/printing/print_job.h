// What printing needs from a page: its page layout and its painting. The printer and the print dialog live in a
// module of their own, loaded on the first print, so that the window starts without Qt's printing library.
#pragma once

#include <functional>

class QPagedPaintDevice;
class QWidget;

struct PrintJob {
    // Sets the paper and margins before the dialog opens, so that the user sees and may change them.
    std::function<void(QPagedPaintDevice&)> setUp;
    // Paints every page; calls abort() when cancelled, so that nothing painted is printed. False when not printed.
    std::function<bool(QPagedPaintDevice&, const std::function<void()>& abort)> print;
};

// The module's one entry point: asks for a printer, then prints. False when the user declined or it failed.
using PrintEntry = bool (*)(QWidget* parent, const PrintJob& job);
inline constexpr char kPrintEntryName[] = "ArrayDemoPrint";
