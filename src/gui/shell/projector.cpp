// Full-screen letterboxing by the window's zoom, the contrast switch, the leaving hint and their settings.
#include "projector.h"

#include "contrast.h"
#include "control_views.h"
#include "settings.h"
#include "zoom.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {
constexpr int kHintMilliseconds = 4000;
constexpr int kHintTextPixels = 16;  // at the stored size; the margin around it is the same
}  // namespace

Projector::Projector(QWidget& window, QSize stored)
    : QObject(&window),
      window_(window),
      stored_(stored),
      fullScreen_(new QAction(QStringLiteral("Во весь экран"), &window)),
      contrast_(new QAction(QStringLiteral("Контрастная схема"), &window)),
      reset_(new QAction(QStringLiteral("Сбросить настройки вида"), &window)) {
    fullScreen_->setCheckable(true);
    fullScreen_->setShortcut(Qt::Key_F11);
    contrast_->setCheckable(true);
    contrast_->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
    for (QAction* action : {fullScreen_, contrast_, reset_}) window_.addAction(action);
    // The menu in the window's own (zoomed) type, readable from the back of the class too.
    window_.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&window_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(&window_);
        menu.setFont(window_.font());
        menu.addActions(window_.actions());
        menu.exec(window_.mapToGlobal(at));
    });
    connect(fullScreen_, &QAction::triggered, this, [this](bool on) {
        SetFullScreen(on);
        Store();
    });
    connect(contrast_, &QAction::triggered, this, [this](bool on) {
        contrastChosen_ = true;
        SetContrast(on);
        Store();
    });
    connect(reset_, &QAction::triggered, this, &Projector::Reset);
    SetContrast(DesktopAsksForContrast(window_.palette()));
    window_.installEventFilter(this);
}

// The teacher's choice, not the window state: without a window manager X reports the state back as normal.
bool Projector::FullScreen() const { return fullScreenOn_; }

void Projector::SetFullScreen(bool on) {
    fullScreen_->setChecked(on);
    if (on == FullScreen()) return;
    fullScreenOn_ = on;
    if (on) {
        normalPlace_ = window_.pos();
        window_.setMinimumSize(0, 0);
        window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window_.showFullScreen();
        // Without a window manager nobody else gives the window the screen. The state comes first, so the
        // resize already finds the window full-screen and zooms.
        if (const QScreen* screen = window_.screen()) window_.setGeometry(screen->geometry());
        ShowHint();
    } else {
        if (hint_ != nullptr) hint_->hide();
        window_.showNormal();
        window_.setFixedSize(stored_);
        window_.move(normalPlace_);
    }
}

bool Projector::Contrast() const { return ContrastOf(window_); }

void Projector::SetContrast(bool on) {
    contrast_->setChecked(on);
    ::SetContrast(window_, on);
}

void Projector::Reset() {
    SetFullScreen(false);
    contrastChosen_ = false;
    SetContrast(DesktopAsksForContrast(window_.palette()));
    if (remembering_) ClearViewSettings();
}

void Projector::RememberSettings() {
    const ViewSettings settings = LoadViewSettings();
    if (settings.contrast) {
        contrastChosen_ = true;
        SetContrast(*settings.contrast);
    }
    SetFullScreen(settings.fullScreen);
    remembering_ = true;
}

void Projector::Store() const {
    if (!remembering_) return;
    ViewSettings settings;
    settings.fullScreen = FullScreen();
    if (contrastChosen_) settings.contrast = Contrast();
    SaveViewSettings(settings);
}

bool Projector::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange))
        Rezoom();
    return false;
}

// Full-screen: the largest even zoom that fits, centred with bars on two sides. Otherwise the stored size.
void Projector::Rezoom() {
    double zoom = 1.0;
    QMargins bars;
    if (FullScreen()) {
        const QSize room = window_.size();
        zoom = std::min(double(room.width()) / stored_.width(), double(room.height()) / stored_.height());
        const QSize picture = ZoomedRect({0, 0, stored_.width(), stored_.height()}, zoom).size();
        const int left = (room.width() - picture.width()) / 2;
        const int top = (room.height() - picture.height()) / 2;
        bars = QMargins(left, top, room.width() - picture.width() - left, room.height() - picture.height() - top);
    }
    if (zoom == ZoomOf(window_) && bars == window_.contentsMargins()) return;
    window_.setContentsMargins(bars);
    SetZoom(window_, zoom);
    if (hint_ != nullptr && hint_->isVisible()) PlaceHint();
}

void Projector::ShowHint() {
    if (hint_ == nullptr) {
        hint_ = new QLabel(QStringLiteral("Во весь экран. Выход — F11"), &window_);
        hint_->setObjectName(QStringLiteral("fullScreenHint"));
        hint_->setAlignment(Qt::AlignCenter);
        hint_->setAutoFillBackground(true);
        hint_->setFrameShape(QFrame::Box);
    }
    PlaceHint();
    if (!hint_->isVisible()) {
        hint_->show();
        QTimer::singleShot(kHintMilliseconds, hint_, &QLabel::hide);
    }
}

// Centred a third of the way down the picture, in type that grows with the zoom.
void Projector::PlaceHint() {
    const double zoom = ZoomOf(window_);
    QFont font = window_.font();
    font.setPixelSize(Zoomed(kHintTextPixels, zoom));
    hint_->setFont(font);
    hint_->adjustSize();
    const int margin = Zoomed(kHintTextPixels, zoom);
    hint_->resize(hint_->width() + 2 * margin, hint_->height() + margin);
    const QRect picture = window_.contentsRect();
    hint_->move(picture.center().x() - hint_->width() / 2, picture.top() + picture.height() / 3);
    hint_->raise();
}

Projector* ProjectorOf(const QWidget& window) {
    return window.findChild<Projector*>(QString(), Qt::FindDirectChildrenOnly);
}
