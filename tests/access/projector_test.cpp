// Full-screen on a real X server of the size in ARRAYDEMO_SCREEN: the form fills the screen's width or height
// with its proportions kept, real clicks and keys reach the zoomed controls, no caption is cut off, and F11 brings
// back the very same window. Saves screenshots of the whole screen for a human look.
#include "caption_fit.h"
#include "projector.h"
#include "window_support.h"
#include "zoom.h"

#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QScreen>

namespace {

// A real X event, through the server, as the teacher's mouse or keyboard would send it.
bool Xdotool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    return p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QImage GrabScreen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

void SaveShot(const QImage& shot, const QString& what) {
    const QString dir = qEnvironmentVariable("ARRAYDEMO_ARTIFACTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    const QString name = QStringLiteral("projector-%1-%2.png").arg(qEnvironmentVariable("ARRAYDEMO_SCREEN"), what);
    QVERIFY(shot.save(QDir(dir).filePath(name)));
}

// The form's picture on the screen: the page control, which the stored layout gives the whole client area.
QRect PictureOf(const DemonstrationForm& form) {
    const QWidget& pages = View(*form.PageControl1);
    return QRect(pages.mapToGlobal(QPoint(0, 0)), pages.size());
}

}  // namespace

class ProjectorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ShownWindow> shown;
    Projector* projector = nullptr;
    QRect screen;

    FormWindow& Window() const { return *shown->window; }

    void PressKey(const QString& key) {
        QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("--window"), QString::number(Window().winId()), key}));
    }
    void ClickOn(const TComponent& c) {
        const QWidget& view = View(c);
        const QPoint centre = view.mapToGlobal(view.rect().center());
        QVERIFY(Xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
                         QStringLiteral("click"), QStringLiteral("1")}));
    }
    void EnterFullScreen() {
        PressKey(QStringLiteral("F11"));
        QTRY_COMPARE(Window().geometry(), screen);
        QTRY_VERIFY(ZoomOf(Window()) > 1.0);
        QTest::qWait(200);  // the last expose at the new size
    }

private slots:
    void initTestCase() {
        const QStringList size = qEnvironmentVariable("ARRAYDEMO_SCREEN").split(u'x');
        QCOMPARE(size.size(), 2);
        screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(screen.size(), QSize(size[0].toInt(), size[1].toInt()));
    }
    void init() {
        shown = std::make_unique<ShownWindow>();
        projector = ProjectorOf(Window());
        QVERIFY(projector != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(&Window()));
        QVERIFY(Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(Window().winId())}));
        QTRY_VERIFY(Window().isActiveWindow());
    }
    void cleanup() { shown.reset(); }

    void formFillsTheScreenWithItsProportions() {
        EnterFullScreen();
        const QRect picture = PictureOf(*shown->form);
        const double zoom = ZoomOf(Window());
        QCOMPARE(zoom, std::min(screen.width() / 1056.0, screen.height() / 639.0));
        // Whole pixels: one side is the screen's, the other its zoomed stored length, centred.
        const bool fillsWidth = picture.width() == screen.width();
        QVERIFY(fillsWidth || picture.height() == screen.height());
        QCOMPARE(picture.size(), QSize(Zoomed(1056, zoom), Zoomed(639, zoom)));
        QVERIFY(std::abs(picture.left() - (screen.right() - picture.right())) <= 1);
        QVERIFY(std::abs(picture.top() - (screen.bottom() - picture.bottom())) <= 1);
        // The stored proportions of a control: a cell keeps its 60 x 57.
        const QSize cell = View(*shown->form->CellControl("A[0]")).size();
        QVERIFY(std::abs(cell.width() - 60 * zoom) <= 1 && std::abs(cell.height() - 57 * zoom) <= 1);
        const QLabel* hint = projector->Hint();
        QVERIFY(hint != nullptr && hint->isVisible() && hint->text().contains(QStringLiteral("F11")));
        QVERIFY(picture.contains(QRect(hint->mapToGlobal(QPoint(0, 0)), hint->size())));
        SaveShot(GrabScreen(), QStringLiteral("ready"));
    }

    void realClickOnAZoomedButtonActs() {
        EnterFullScreen();
        ClickOn(*shown->form->bbStart);
        QTRY_VERIFY(!shown->form->bbStart->Enabled());
        QVERIFY(shown->form->bbNext->Enabled());
        const int started = shown->form->NextStepLabel();
        ClickOn(*shown->form->bbNext);
        QTRY_VERIFY(shown->form->NextStepLabel() != started);
    }

    // A screen reader finds each control where it is drawn, under the same name.
    void accessibleRectsFollowTheZoom() {
        const DemonstrationForm& form = *shown->form;
        const std::vector<const TControl*> controls = {form.bbStart, form.CellControl("A[3]"), form.CodeListing};
        std::vector<QString> names;
        for (const TControl* c : controls)
            names.push_back(QAccessible::queryAccessibleInterface(&View(*c))->text(QAccessible::Name));
        EnterFullScreen();
        for (std::size_t i = 0; i < controls.size(); ++i) {
            QWidget& view = View(*controls[i]);
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&view);
            QVERIFY(iface != nullptr);
            QCOMPARE(iface->rect(), QRect(view.mapToGlobal(QPoint(0, 0)), view.size()));
            QVERIFY(!names[i].isEmpty());
            QCOMPARE(iface->text(QAccessible::Name), names[i]);
        }
        // A listing line where its row is painted at the zoom.
        QAccessibleInterface* line7 = QAccessible::queryAccessibleInterface(&View(*form.CodeListing))->child(6);
        const QRect row = RowRect(*form.CodeListing, 7);
        QVERIFY(row.height() > 27);
        QCOMPARE(line7->rect(), QRect(View(*form.CodeListing).mapToGlobal(row.topLeft()), row.size()));
        QCOMPARE(line7->text(QAccessible::Value), QStringLiteral("A[i] := 2 + i;"));
    }

    void escapeStillStops() {
        EnterFullScreen();
        ClickOn(*shown->form->bbStart);
        QTRY_VERIFY(shown->form->bbStop->Enabled());
        PressKey(QStringLiteral("Escape"));
        QTRY_VERIFY(shown->form->bbStart->Enabled());
        QVERIFY(projector->FullScreen());
    }

    void captionsFitWhenZoomed_data() {
        QTest::addColumn<int>("nexts");
        QTest::newRow("ready") << -1;
        QTest::newRow("cells hold two digits") << 85;
        QTest::newRow("the run is over") << 86;
    }
    void captionsFitWhenZoomed() {
        QFETCH(int, nexts);
        EnterFullScreen();
        PlaySteps(*shown->form, nexts);
        int checked = 0;
        CheckCaptionsFit(*shown->form, checked);
        if (QTest::currentTestFailed()) return;
        QVERIFY(checked > 50);
        QTRY_VERIFY(!projector->Hint()->isVisible());
        SaveShot(GrabScreen(), QStringLiteral("steps%1").arg(nexts));
    }

    // The copy tab is built when first shown: here, already zoomed.
    void copyTabBuiltWhileZoomed() {
        EnterFullScreen();
        shown->form->PageControl1->SetActivePageIndex(1);
        auto& memo = static_cast<QPlainTextEdit&>(View(*shown->form->Memo1));
        QTRY_VERIFY(memo.isVisible());
        QCOMPARE(memo.font().pixelSize(), static_cast<int>(22 * ZoomOf(Window())));
        QVERIFY(memo.width() >= Zoomed(1048, ZoomOf(Window())) - 1);
        QTest::qWait(200);
        SaveShot(GrabScreen(), QStringLiteral("copy"));
    }

    void f11BringsBackTheSameWindow() {
        QTest::qWait(200);
        const QImage before = Window().grab().toImage();
        const QRect place = Window().geometry();
        EnterFullScreen();
        PressKey(QStringLiteral("F11"));
        QTRY_COMPARE(Window().geometry(), place);
        QCOMPARE(ZoomOf(Window()), 1.0);
        QVERIFY(!projector->FullScreen());
        QTRY_COMPARE(Window().grab().toImage(), before);
    }
};

QTEST_MAIN(ProjectorTest)
#include "projector_test.moc"
