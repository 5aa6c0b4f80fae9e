// Listing lines as accessible children of the listing's one widget, each made when a screen reader first asks.
#include "listing_access.h"

#include "listing_view.h"

#include <QPointer>
#include <QWindow>

#include <unordered_map>

namespace {

const ListingView* ViewOfListing(const QWidget* widget) {
    return widget != nullptr ? dynamic_cast<const ListingView*>(ViewShowing(*widget)) : nullptr;
}

const DemonstrationForm* FormOfWidget(const QWidget* widget) {
    return widget != nullptr ? FormShownBy(*widget->window()) : nullptr;
}

// Line k of a listing: valid while the view lives and the listing has that line.
class LineAccessible : public QAccessibleInterface {
public:
    LineAccessible(QWidget& view, int line) : view_(&view), line_(line) {}

    bool isValid() const override {
        const ListingView* view = ViewOfListing(view_);
        return view != nullptr && line_ <= view->Listing().Count() && FormOfWidget(view_) != nullptr;
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return view_ ? QAccessible::queryAccessibleInterface(view_) : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        return ListingLineText(*FormOfWidget(view_), line_, t);
    }

    QRect rect() const override {
        const ListingView* view = ViewOfListing(view_);
        if (view == nullptr) return {};
        const QRect row = view->RowRect(line_);
        return QRect(view_->mapToGlobal(row.topLeft()), row.size());
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        const ListingView* view = ViewOfListing(view_);
        if (view == nullptr || !view_->isVisible() || !view->rect().intersects(view->RowRect(line_))) {
            s.invisible = true;
            s.offscreen = true;
        }
        return s;
    }

    int Line() const { return line_; }

private:
    QPointer<QWidget> view_;
    int line_;
};

// The line interfaces made for one listing view, by line; a child of the view, so they go with it.
class MadeLines : public QObject {
public:
    explicit MadeLines(QWidget& view) : QObject(&view) {}
    ~MadeLines() override {
        for (const auto& [line, id] : ids_) QAccessible::deleteAccessibleInterface(id);
    }
    QAccessibleInterface* Of(QWidget& view, int line) {
        auto& id = ids_[line];
        if (id == 0) id = QAccessible::registerAccessibleInterface(new LineAccessible(view, line));
        return QAccessible::accessibleInterface(id);
    }

private:
    std::unordered_map<int, QAccessible::Id> ids_;
};

}  // namespace

QString ListingLineText(const DemonstrationForm& form, int line, QAccessible::Text text) {
    const TListing& listing = *form.CodeListing;
    if (line < 1 || line > listing.Count()) return {};
    const QString code = QString::fromStdString(listing.Line(line)).trimmed();
    if (text == QAccessible::Value) return code;
    if (text != QAccessible::Name) return {};
    QString name = QStringLiteral("Строка %1: %2").arg(line).arg(code);
    const Frame& shown = form.Shown();
    if (shown.line == line)
        name += shown.kind == FrameKind::Fault ? QStringLiteral(" — ошибка") : QStringLiteral(" — выполняется");
    return name;
}

QAccessibleInterface* LineInterface(QWidget& listingView, int line) {
    auto* made = listingView.findChild<MadeLines*>(QString(), Qt::FindDirectChildrenOnly);
    if (made == nullptr) made = new MadeLines(listingView);
    return made->Of(listingView, line);
}

ListingAccessible::ListingAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Pane) {}

QString ListingAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) return QStringLiteral("Текст программы");
    return QAccessibleWidget::text(t);
}

int ListingAccessible::childCount() const {
    const ListingView* view = ViewOfListing(widget());
    return view != nullptr ? view->Listing().Count() : 0;
}

QAccessibleInterface* ListingAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return LineInterface(*widget(), index + 1);
}

int ListingAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* line = dynamic_cast<const LineAccessible*>(child);
    return line != nullptr && line->parent() != nullptr && line->parent()->object() == object() ? line->Line() - 1 : -1;
}

QAccessibleInterface* ListingAccessible::childAt(int x, int y) const {
    const ListingView* view = ViewOfListing(widget());
    if (view == nullptr) return nullptr;
    const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
    const int line = widget()->rect().contains(at) ? view->LineAt(at.y()) : 0;
    return line > 0 ? LineInterface(*widget(), line) : nullptr;
}
