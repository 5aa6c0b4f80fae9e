// What a pupil sees of a window, widget by widget: where each control's text is read, whether something is drawn
// over it, and whether it lies on the screen. For the geometry tests of every tab at every size.
#pragma once

#include "control_views.h"
#include "demo_form.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QWidget>

#include <optional>
#include <vector>

namespace layout_probe {

// A control a pupil reads or works, and the part of it that counts, in global coordinates.
struct Reading {
    QWidget* widget = nullptr;
    QRect area;     // where it is read or worked, as if nothing clipped it
    QRect visible;  // that part inside every ancestor and the window
    QString what;   // for messages
};

inline QRect Global(const QWidget& w, const QRect& local) { return QRect(w.mapToGlobal(local.topLeft()), local.size()); }

// The ink of a component label's caption, drawn on one line as LabelView draws it.
inline QRect CaptionInk(const QWidget& view, const TLabel& label, const QString& text) {
    const QFontMetrics fm(view.font());
    const QRect ink = fm.tightBoundingRect(text);
    const int advance = fm.horizontalAdvance(text);
    const QRect r = view.rect();
    int x = r.left();
    if (label.Alignment == TAlignment::Center) x = r.left() + (r.width() - advance) / 2;
    if (label.Alignment == TAlignment::Right) x = r.right() + 1 - advance;
    const int baseline = label.VerticalCenter ? r.top() + (r.height() - fm.height()) / 2 + fm.ascent() : r.top() + fm.ascent();
    return ink.translated(x, baseline).intersected(r);
}

inline QString Describe(const QWidget& w, const QString& text) {
    QString name = w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
    return text.isEmpty() ? name : QStringLiteral("%1 \"%2\"").arg(name, text.left(40));
}

// Where a widget is read or worked, in its own coordinates; none for containers and blank widgets.
inline std::optional<QRect> ReadArea(QWidget& w, QString& text) {
    if (auto* view = dynamic_cast<ControlView*>(&w)) {
        if (auto* label = dynamic_cast<TLabel*>(&view->Control())) {
            text = static_cast<LabelView&>(w).ShownText();
            if (text.trimmed().isEmpty()) return std::nullopt;
            return CaptionInk(w, *label, text);
        }
        if (auto* panel = dynamic_cast<TPanel*>(&view->Control())) {
            text = QString::fromStdString(panel->Caption());
            // A panel with controls on it is a container: its own caption lies under them. A cell is read by its
            // caption, drawn centred; the frames of neighbouring cells may touch.
            if (text.isEmpty() || !panel->Controls().empty()) return std::nullopt;
            const QFontMetrics fm(w.font());
            const QRect ink = fm.tightBoundingRect(text);
            return QRect(QPoint(0, 0), ink.size()).translated(w.rect().center() - QRect(QPoint(0, 0), ink.size()).center());
        }
    }
    if (auto* header = qobject_cast<QHeaderView*>(&w)) return header->rect();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&w)) {
        // The text lies on the viewport; a scroll area of widgets is only their frame.
        if (area->inherits("QScrollArea")) return std::nullopt;
        QWidget* port = area->viewport();
        return QRect(port->mapTo(&w, QPoint(0, 0)), port->size());
    }
    if (auto* button = qobject_cast<QAbstractButton*>(&w)) {
        text = button->text();
        if (text.isEmpty() && button->icon().isNull()) return std::nullopt;
        return w.rect();
    }
    if (auto* label = qobject_cast<QLabel*>(&w)) {
        text = label->text();
        if (text.trimmed().isEmpty()) return std::nullopt;
        return w.rect();
    }
    if (qobject_cast<QLineEdit*>(&w) != nullptr || qobject_cast<QTabBar*>(&w) != nullptr ||
        qobject_cast<QAbstractSlider*>(&w) != nullptr)
        return w.rect();
    // A picture that names itself to screen readers (a verdict's mark) is read too.
    if (!w.accessibleName().isEmpty() && w.metaObject() == &QWidget::staticMetaObject) {
        text = w.accessibleName();
        return w.rect();
    }
    return std::nullopt;
}

// Every visible control of a window that is read or worked.
inline std::vector<Reading> Readings(QWidget& window) {
    std::vector<Reading> out;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow()) continue;
        QString text;
        const std::optional<QRect> local = ReadArea(*w, text);
        if (!local || local->isEmpty()) continue;
        const QRect area = Global(*w, *local);
        QRect visible = area;
        for (const QWidget* a = w->parentWidget(); a != nullptr; a = a->parentWidget()) {
            visible &= Global(*a, a->rect());
            if (a->isWindow()) break;
        }
        out.push_back({w, area, visible, Describe(*w, text)});
    }
    return out;
}

// Whether `over` is drawn over `under` and hides it wholly: a sibling above it, opaque or an entry standing in its
// place (the guess entry over its cell).
inline bool Hides(const Reading& over, const Reading& under) {
    QWidget* parent = under.widget->parentWidget();
    if (parent == nullptr || over.widget->parentWidget() != parent) return false;
    const QObjectList& order = parent->children();
    if (order.indexOf(over.widget) < order.indexOf(under.widget)) return false;
    const bool covers = over.widget->testAttribute(Qt::WA_OpaquePaintEvent) || over.widget->autoFillBackground() ||
                        qobject_cast<QLineEdit*>(over.widget) != nullptr;
    return covers && Global(*over.widget, over.widget->rect()).contains(under.visible);
}

// The readings a pupil can see: not scrolled out of view, not wholly hidden under another control.
inline std::vector<Reading> Seen(const std::vector<Reading>& all) {
    std::vector<Reading> seen;
    for (const Reading& r : all) {
        if (r.visible.isEmpty()) continue;
        bool hidden = false;
        for (const Reading& o : all) hidden = hidden || (o.widget != r.widget && Hides(o, r));
        if (!hidden) seen.push_back(r);
    }
    return seen;
}

// Whether a widget lies in a part of the window that scrolls: a scroll area's viewport, or a panel with a scroll bar.
inline bool InScroller(const QWidget& w) {
    for (const QWidget* a = w.parentWidget(); a != nullptr && !a->isWindow(); a = a->parentWidget()) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(a)) {
            if (area->verticalScrollBar()->isVisible() || area->horizontalScrollBar()->isVisible()) return true;
        }
        for (const QScrollBar* bar : a->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
            if (bar->isVisible()) return true;
    }
    return false;
}

}  // namespace layout_probe
