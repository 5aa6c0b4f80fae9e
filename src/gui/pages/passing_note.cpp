// A short note at the top right of the window.
#include "passing_note.h"

#include <QAccessible>
#include <QTimer>

#include <algorithm>

QLabel* ShowPassingNote(QWidget& window, const QString& text, const QString& objectName) {
    auto* line = new QLabel(&window);
    line->setObjectName(objectName);
    line->setToolTip(text);
    line->setAccessibleName(text);
    line->setStyleSheet(QStringLiteral("QLabel { background: #fff6c8; color: black; border: 1px solid #b0a060; padding: 1px 4px; }"));
    const int room = window.width() / 2 - 8;
    line->setText(line->fontMetrics().elidedText(text, Qt::ElideMiddle, room - 12));
    const QSize size(std::min(line->sizeHint().width(), room), line->sizeHint().height());
    line->setGeometry(window.width() - size.width() - 4, 1, size.width(), size.height());
    line->show();
    line->raise();
    QAccessibleEvent shown(line, QAccessible::Alert);
    QAccessible::updateAccessibility(&shown);
    QTimer::singleShot(20000, line, &QLabel::deleteLater);
    return line;
}
