// How a page takes its tab sheet: the first-show hook.
#include "sheet_page.h"

#include <QEvent>

#include <utility>

namespace {

class FirstShow : public QObject {
public:
    FirstShow(std::function<void()> build, QObject* parent) : QObject(parent), build_(std::move(build)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            deleteLater();
            if (build_) std::exchange(build_, nullptr)();
        }
        return false;
    }

private:
    std::function<void()> build_;
};

}  // namespace

void WhenFirstShown(QWidget& widget, std::function<void()> build) {
    widget.installEventFilter(new FirstShow(std::move(build), &widget));
}
