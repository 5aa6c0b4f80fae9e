// Ends the program when another program destroys its window, which Qt alone does not notice.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

// While it lives, watches the window system for the destruction of the window's native window from outside;
// the program then exits with code 1 after a one-line message.
class WindowDestroyedWatch : public QAbstractNativeEventFilter {
public:
    explicit WindowDestroyedWatch(QWidget& window);
    ~WindowDestroyedWatch() override;
    WindowDestroyedWatch(const WindowDestroyedWatch&) = delete;
    WindowDestroyedWatch& operator=(const WindowDestroyedWatch&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    QPointer<QWidget> window_;
};
