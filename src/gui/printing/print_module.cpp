// The printing module: Qt's printer and print dialog, loaded by the window only when something is printed.
#include "print_job.h"

#include <QPrintDialog>
#include <QPrinter>

#include <type_traits>

extern "C" Q_DECL_EXPORT bool ArrayDemoPrint(QWidget* parent, const PrintJob& job) {
    QPrinter printer(QPrinter::HighResolution);
    job.setUp(printer);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    return job.print(printer, [&printer] { printer.abort(); });
}

// The type is checked here, where both are seen; the caller resolves the name at run time.
static_assert(std::is_same_v<decltype(&ArrayDemoPrint), PrintEntry>);
