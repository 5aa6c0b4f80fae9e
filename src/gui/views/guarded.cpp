// Exceptions must not cross Qt's event loop, so every handler call goes through here.
#include "guarded.h"

#include <QMessageBox>
#include <QString>
#include <exception>

void RunGuarded(QWidget* owner, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        QMessageBox::critical(owner, QStringLiteral("Ошибка"), QString::fromUtf8(e.what()));
    }
}
