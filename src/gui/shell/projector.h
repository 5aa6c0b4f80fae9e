// The classroom view: full-screen with the whole form zoomed evenly to fill the screen (F11), the contrast
// scheme (Ctrl+Shift+C), both in the window's context menu and optionally remembered between runs.
#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>

class QAction;
class QLabel;
class QWidget;

class Projector : public QObject {
    Q_OBJECT

public:
    // window shows a form of the stored client size; the scheme starts as the desktop asks.
    Projector(QWidget& window, QSize stored);

    bool FullScreen() const;
    void SetFullScreen(bool on);
    bool Contrast() const;
    void SetContrast(bool on);
    // Back to a normal window and the desktop's contrast; forgets the stored settings when remembering.
    void Reset();
    // Applies the stored settings now and stores every later change.
    void RememberSettings();

    QAction& FullScreenAction() const { return *fullScreen_; }
    QAction& ContrastAction() const { return *contrast_; }
    QAction& ResetAction() const { return *reset_; }
    // The note on how to leave full-screen; null until full-screen was first entered.
    QLabel* Hint() const { return hint_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Rezoom();
    void ShowHint();
    void PlaceHint();
    void Store() const;

    QWidget& window_;
    QSize stored_;
    QPoint normalPlace_;
    QAction* fullScreen_;
    QAction* contrast_;
    QAction* reset_;
    QLabel* hint_ = nullptr;
    bool fullScreenOn_ = false;
    bool remembering_ = false;
    bool contrastChosen_ = false;  // stored only once the teacher picked it
};

// The projector installed on window, if any.
Projector* ProjectorOf(const QWidget& window);
