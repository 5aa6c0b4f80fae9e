// The focus keeper: notes the button whose own click disabled it and, after the click, moves the focus on.
#include "keys_focus.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <utility>

namespace {

bool TabStopOn(const QWidget& page, const QWidget& w) {
    return page.isAncestorOf(&w) && w.isEnabled() && w.isVisible() && (w.focusPolicy() & Qt::TabFocus) != 0;
}

// The next Tab stop on page after from, wrapping around; null when there is none.
QWidget* NextStopAfter(const QWidget& page, QWidget& from) {
    for (QWidget* w = from.nextInFocusChain(); w != &from; w = w->nextInFocusChain()) {
        if (TabStopOn(page, *w)) return w;
    }
    return nullptr;
}

class FocusKeeper : public QObject {
public:
    explicit FocusKeeper(QWidget& page) : QObject(&page), page_(page) {
        connect(qApp, &QApplication::focusChanged, this, &FocusKeeper::Changed);
    }

private:
    void Changed(QWidget* old, QWidget*) {
        // Qt may hop through several buttons that the same click disables in turn: the first one counts.
        if (old == nullptr || old->isEnabled() || !page_.isAncestorOf(old) || origin_ != nullptr) return;
        origin_ = old;
        QMetaObject::invokeMethod(this, &FocusKeeper::Restore, Qt::QueuedConnection);
    }

    void Restore() {
        const QPointer<QWidget> origin = std::exchange(origin_, nullptr);
        if (origin == nullptr || !page_.isVisible()) return;
        QWidget* target = TabStopOn(page_, *origin) ? origin.data() : NextStopAfter(page_, *origin);
        if (target != nullptr) target->setFocus(Qt::OtherFocusReason);
    }

    QWidget& page_;
    QPointer<QWidget> origin_;
};

}  // namespace

void KeepFocusOnPage(QWidget& page) { new FocusKeeper(page); }
