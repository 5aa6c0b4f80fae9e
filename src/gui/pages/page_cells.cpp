// What the pages draw alike: explanations with step links, columns of code.
#include "page_cells.h"

#include "step_link.h"

#include <QFont>

QString StepLinkedHtml(const std::vector<TextPiece>& pieces) {
    QString html;
    for (const TextPiece& p : pieces) {
        const QString text = QString::fromStdString(p.text).toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
        html += p.step == 0 ? text
                            : QStringLiteral("<a href=\"%1\">%2</a>").arg(QString::fromStdString(StepLink(p.step)), text);
    }
    return html;
}

QVariant ColumnAlignment(bool code) {
    return QVariant::fromValue(code ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
}

QVariant ColumnFont(bool code) {
    if (!code) return {};
    QFont mono;  // only the family: the size stays the view's
    mono.setFamily(QStringLiteral("Liberation Mono"));
    return mono;
}
