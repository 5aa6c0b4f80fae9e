// On X11 a window destroyed by another client (xdotool windowclose, a misbehaving window manager) leaves Qt
// with a widget it still takes for visible: the run would go on with nothing on screen and nothing to close.
#include "window_lost.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <xcb/xcb.h>

WindowDestroyedWatch::WindowDestroyedWatch(QWidget& window) : window_(&window) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowDestroyedWatch::~WindowDestroyedWatch() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WindowDestroyedWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t" || window_.isNull()) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    // Qt destroys windows of its own when it recreates them; those no longer carry the widget's current id.
    if (destroyed->window != window_->internalWinId()) return false;
    std::fprintf(stderr, "array-demo: the window was destroyed by another program; exiting\n");
    std::fflush(stderr);
    // An orderly shutdown would make Qt report an error for every request to the lost window.
    std::_Exit(1);
}
