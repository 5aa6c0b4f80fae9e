// The real widgets: clicks on the buttons play the demonstration, and the pixels show what the core holds.
#include "app_identity.h"
#include "program_commands.h"
#include "control_views.h"
#include "form_window.h"
#include "snapshot.h"
#include "system_colors.h"
#include "window_support.h"
#include "zoom.h"

#include <QApplication>
#include <QCheckBox>
#include <QToolButton>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

namespace {

const QString kMessage = QString::fromUtf8(kClosingMessage.data(), static_cast<int>(kClosingMessage.size()));

bool HasPixel(const QImage& img, QColor color, int tolerance = 0) {
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - color.red()) <= tolerance && std::abs(p.green() - color.green()) <= tolerance &&
                std::abs(p.blue() - color.blue()) <= tolerance)
                return true;
        }
    }
    return false;
}

// Inside a cell's frame, bevel and ring, away from the centred digits.
QColor CellFill(const TComponent& cell) { return Grab(cell).pixelColor(6, 6); }

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DemonstrationForm> form;
    std::unique_ptr<FormWindow> window;

    void Click(TBitBtn* button, int times = 1) {
        for (int i = 0; i < times; ++i) QTest::mouseClick(&View(*button), Qt::LeftButton);
    }
    QString ScreenText() const { return static_cast<QPlainTextEdit&>(View(*form->mOut)).toPlainText(); }

private slots:
    void init() {
        form = std::make_unique<DemonstrationForm>();
        window = std::make_unique<FormWindow>(*form);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() {
        window.reset();
        form.reset();
    }

    void windowIsFixedSizeDialogWithTitle() {
        QCOMPARE(window->size(), QSize(1056, 639));
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QCOMPARE(window->windowTitle(), QStringLiteral("Обработка массивов. ЕГЭ 2011. Ворлип."));
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(window->windowFlags() & Qt::WindowMinimizeButtonHint));
        auto& pages = static_cast<QTabWidget&>(View(*form->PageControl1));
        // Four tabs, as the built-in window always had: the fifth page, "Запуски", has no tab for a program that
        // reads nothing, and the sixth, "Как в экзамене", none for the built-in program.
        QCOMPARE(pages.count(), 6);
        QVERIFY(!pages.isTabVisible(4));
        QVERIFY(!pages.isTabVisible(5));
        QCOMPARE(pages.currentIndex(), 0);
        QCOMPARE(pages.tabText(0), QStringLiteral("Демонстрация"));
        QCOMPARE(pages.tabText(1), QStringLiteral("Скопировать текст программы"));
        QCOMPARE(pages.tabText(2), QStringLiteral("Трассировка"));
        QCOMPARE(pages.tabText(3), QStringLiteral("Проверь себя"));
        QCOMPARE(pages.tabText(4), QStringLiteral("Запуски"));
        QCOMPARE(pages.tabText(5), QStringLiteral("Как в экзамене"));
    }

    // Qt's printing library is loaded only to print: the window, shown with its trace page, runs without it.
    void theWindowRunsWithoutQtsPrintingLibrary() {
        form->PageControl1->SetActivePageIndex(2);
        QCoreApplication::processEvents();
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(mapped.contains("libQt6Widgets"));  // the check reads what it should
        QVERIFY(!mapped.contains("libQt6PrintSupport"));
    }

    void startButtonHasInitialFocus() {
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(QApplication::focusWidget(), &View(*form->bbStart));
    }

    void focusNeverFallsIntoTheScreenWhenAButtonIsDisabled() {
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);  // Start has the focus
        QCOMPARE(form->NextStepLabel(), 10);
        QVERIFY(QApplication::focusWidget() != &View(*form->mOut));
    }

    void appIconMatchesPackagedIcons_data() {
        QTest::addColumn<int>("size");
        for (int size : {16, 24, 32, 48}) QTest::addRow("%dpx", size) << size;
    }
    void appIconMatchesPackagedIcons() {
        QFETCH(int, size);
        const QImage painted = AppIcon().pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage packaged = QImage(QStringLiteral(ARRAYDEMO_SOURCE_DIR "/packaging/icons/%1x%1/"
                                                      "io.github.arraydemo.ArrayDemo.png").arg(size))
                                    .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(painted.size(), packaged.size());
        int differing = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QColor a = painted.pixelColor(x, y), b = packaged.pixelColor(x, y);
                if (std::abs(a.alpha() - b.alpha()) > 96 || std::abs(a.red() - b.red()) > 96) ++differing;
            }
        }
        // Only antialiased edge pixels may differ, never a shape.
        QVERIFY2(differing <= size / 4, qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
    }

    void everyCaptionHasItsGlyphs() {
        auto& pages = static_cast<QTabWidget&>(View(*form->PageControl1));
        pages.setCurrentIndex(1);  // builds the second tab too
        int checked = 0;
        const auto check = [&checked](const QWidget& view, const std::string& caption) {
            const QFontMetrics fm(view.font());
            const QString text = QString::fromStdString(caption);
            for (const QChar c : text)
                QVERIFY2(c.isSpace() || fm.inFont(c), qPrintable(QStringLiteral("%1 lacks '%2'").arg(text, QString(c))));
            ++checked;
        };
        for (const auto& component : form->Components()) {
            const auto* control = dynamic_cast<const TControl*>(component.get());
            if (control == nullptr || ViewOf(*control) == nullptr) continue;
            check(View(*control), control->Caption());
            if (const auto* listing = dynamic_cast<const TListing*>(control))
                for (int k = 1; k <= listing->Count(); ++k) check(View(*control), listing->RowText(k));
        }
        QVERIFY(checked > 60);
    }

    void storedGeometryHolds_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("za0") << "za0" << QRect(10, 78, 60, 57);
        QTest::newRow("za10") << "za10" << QRect(585, 78, 67, 57);
        QTest::newRow("z_i") << "z_i" << QRect(67, 179, 60, 57);
        QTest::newRow("CodePanel") << "CodePanel" << QRect(46, 1, 340, 540);
        QTest::newRow("bbPauseAuto") << "bbPauseAuto" << QRect(330, 1, 81, 40);
        QTest::newRow("mOut") << "mOut" << QRect(0, 25, 659, 241);
    }
    void storedGeometryHolds() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QCOMPARE(View(*form->FindComponent(name.toStdString())).geometry(), geometry);
    }

    void listingStacksFromTopWithNumbersLevel() {
        const TListing& lines = *form->CodeListing;
        QCOMPARE(View(lines).geometry(), QRect(0, 0, 340, 540));
        QCOMPARE(View(*form->NumberListing).geometry(), QRect(0, 0, 30, 540));
        const int h = RowRect(lines, 1).height();
        QVERIFY(h >= 24 && h <= 30);
        for (int k = 1; k <= lines.Count(); ++k) {
            QCOMPARE(RowRect(lines, k), QRect(0, (k - 1) * h, 340, h));
            QCOMPARE(RowRect(*form->NumberListing, k).y(), RowRect(lines, k).y());
        }
        // Right-aligned numbers: 9 and 10 end at the same edge.
        auto rightmostInk = [](const QImage& img) {
            for (int x = img.width() - 1; x >= 0; --x)
                for (int y = 0; y < img.height(); ++y)
                    if (img.pixelColor(x, y) != QColor(Qt::white)) return x;
            return -1;
        };
        const int nine = rightmostInk(GrabRow(*form->NumberListing, 9));
        const int ten = rightmostInk(GrabRow(*form->NumberListing, 10));
        QVERIFY(nine > 20);
        QVERIFY(std::abs(nine - ten) <= 1);
    }

    void markColoursArePainted() {
        Click(form->bbStart);
        Click(form->bbNext, 7);  // step 10 with i = 3
        QCOMPARE(CellFill(*form->CellControl("A[3]")), QColor(255, 255, 0));
        QCOMPARE(CellFill(*form->CellControl("i")), QColor(255, 194, 128));
        QCOMPARE(CellFill(*form->CellControl("A[0]")), View(*form->CellControl("A[0]")).palette().color(QPalette::ToolTipBase));
        // The executing line's yellow spans the whole code column.
        const QImage line7 = GrabRow(*form->CodeListing, 7);
        QCOMPARE(line7.pixelColor(2, line7.height() / 2), QColor(255, 255, 0));
        QCOMPARE(line7.pixelColor(line7.width() - 2, line7.height() / 2), QColor(255, 255, 0));
        QCOMPARE(GrabRow(*form->CodeListing, 6).pixelColor(line7.width() - 2, 2), QColor(Qt::white));
    }

    void widgetsShowCoreState_data() {
        QTest::addColumn<int>("calls");
        for (int calls : {1, 2, 8, 24, 25, 47, 49, 50, 65, 87}) QTest::addRow("after %d steps", calls) << calls;
    }
    void widgetsShowCoreState() {
        QFETCH(int, calls);
        Click(form->bbStart);
        Click(form->bbNext, calls - 1);
        const DemoSnapshot s = TakeSnapshot(*form);
        for (std::size_t i = 0; i < s.LineBackgrounds.size(); ++i) {
            const QImage img = GrabRow(*form->CodeListing, static_cast<int>(i) + 1);
            QCOMPARE(img.pixelColor(img.width() - 2, 1), ToQColor(s.LineBackgrounds[i], QPalette()));
            const bool blue = s.LineTextColors[i] == clBlue;
            QCOMPARE(HasPixel(img, QColor(0, 0, 255)), blue);
            QCOMPARE(HasPixel(img, QColor(0, 0, 0)), !blue);
        }
        for (std::size_t cell = 0; cell < s.Cells.size(); ++cell) {
            const TPanel& panel = *form->CellControl(static_cast<int>(cell));
            QCOMPARE(CellFill(panel), ToQColor(s.Cells[cell].Color, View(panel).palette()));
        }
        QStringList screen;
        for (const auto& line : s.Screen) screen << QString::fromStdString(line);
        QCOMPARE(ScreenText(), screen.join(QLatin1Char('\n')));
        const TBitBtn* buttons[] = {form->bbStart, form->bbNext, form->bbStop, form->bbAuto, form->bbPauseAuto};
        for (std::size_t b = 0; b < 5; ++b) {
            auto& view = static_cast<QPushButton&>(View(*buttons[b]));
            QCOMPARE(view.isEnabled(), s.Buttons[b]);
            QCOMPARE(view.icon().isNull(), !s.Buttons[b]);
        }
    }

    void disabledButtonDrawsNoPicture() {
        const QColor disc(0x40, 0x40, 0x40);
        QVERIFY(HasPixel(Grab(*form->bbStart), disc, 2));
        QVERIFY(HasPixel(Grab(*form->bbAuto), disc, 2));
        QVERIFY(!HasPixel(Grab(*form->bbNext), disc, 8));
        QVERIFY(!HasPixel(Grab(*form->bbPauseAuto), disc, 8));
    }

    void fullRunByClicks() {
        Click(form->bbStart);
        Click(form->bbNext, 86);
        QCOMPARE(ScreenText(), QStringList({QString::fromStdString(kFirstRow), QString::fromStdString(kSecondRow), kMessage}).join(QLatin1Char('\n')));
        // Neither printed row wraps in the screen.
        auto& screen = static_cast<QPlainTextEdit&>(View(*form->mOut));
        for (QTextBlock b = screen.document()->begin(); b.isValid(); b = b.next())
            QCOMPARE(b.layout()->lineCount(), 1);
        QVERIFY(View(*form->bbStart).isEnabled());
        QVERIFY(View(*form->bbAuto).isEnabled());
        QVERIFY(!View(*form->bbNext).isEnabled());
        QVERIFY(!window->Timer().Clock().isActive());
        QCOMPARE(TakeSnapshot(*form).Values("A"), (std::vector<std::int64_t>{11, 10, 9, 8, 7, 7, 10, 11, 12, 13, 14}));
    }

    void copyTabHoldsListingExactly() {
        auto& pages = static_cast<QTabWidget&>(View(*form->PageControl1));
        pages.setCurrentIndex(1);
        QCOMPARE(form->PageControl1->ActivePageIndex(), 1);
        auto& memo = static_cast<QPlainTextEdit&>(View(*form->Memo1));
        QVERIFY(memo.isReadOnly());
        const QStringList lines = memo.toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 18);
        for (int k = 0; k < 18; ++k)
            QCOMPARE(lines[k], QString::fromStdString(form->CodeListing->Line(k + 1)));
        QCOMPARE(lines[9], QStringLiteral("  writeln; \t"));
        memo.selectAll();
        memo.copy();
        QCOMPARE(QApplication::clipboard()->text(), memo.toPlainText());
    }

    void clockRunsOnlyInAutomaticMode() {
        QVERIFY(!window->Timer().Clock().isActive());
        Click(form->bbStart);
        Click(form->bbNext, 3);
        QVERIFY(!window->Timer().Clock().isActive());
        Click(form->bbPauseAuto);
        QVERIFY(window->Timer().Clock().isActive());
        QCOMPARE(window->Timer().Clock().interval(), 1000);
        Click(form->bbPauseAuto);
        QVERIFY(!window->Timer().Clock().isActive());
        Click(form->bbStop);
        QVERIFY(!window->Timer().Clock().isActive());
    }

    // The widgets laid over the views (the guess toggle and status, the program commands) zoom with them and come
    // back to their own places and type.
    void widgetsOverTheViewsFollowTheZoom() {
        new ProgramCommands(*window);
        QWidget& toggle = *window->findChild<QCheckBox*>(QStringLiteral("cbGuess"));
        QToolButton* open = nullptr;
        for (QToolButton* tool : window->findChildren<QToolButton*>())
            if (tool->text() == QStringLiteral("Открыть…")) open = tool;
        QVERIFY(open != nullptr);
        const QRect toggleAt = toggle.geometry(), openAt = open->geometry();
        const QFont toggleFont = toggle.font();
        // As wide as its words, the arrow of how to guess after them.
        QCOMPARE(toggleAt.topLeft(), QPoint(865, 1));
        QCOMPARE(toggleAt.height(), 22);
        QVERIFY(toggleAt.width() <= 160);
        SetZoom(*window, 2.0);
        QCOMPARE(toggle.geometry(), QRect(1730, 2, toggleAt.width() * 2, 44));
        QCOMPARE(open->geometry(), QRect(openAt.topLeft() * 2, openAt.size() * 2));
        QCOMPARE(QFontInfo(toggle.font()).pixelSize(), 2 * QFontInfo(toggleFont).pixelSize());
        SetZoom(*window, 1.0);
        QCOMPARE(toggle.geometry(), toggleAt);
        QCOMPARE(open->geometry(), openAt);
        QCOMPARE(toggle.font(), toggleFont);
    }

    // A dialog takes the zoom of the window it was opened from; a window made where a zoomed one was destroyed does
    // not inherit that window's factor.
    void zoomBelongsToTheWindowWhileItLives() {
        SetZoom(*window, 2.0);
        QWidget dialog(window.get(), Qt::Dialog);
        QCOMPARE(ZoomOf(dialog), 2.0);
        alignas(QWidget) unsigned char place[sizeof(QWidget)];
        auto* zoomed = new (place) QWidget;
        SetZoomFactor(*zoomed, 3.0);
        QCOMPARE(ZoomOf(*zoomed), 3.0);
        zoomed->~QWidget();
        auto* fresh = new (place) QWidget;
        QCOMPARE(ZoomOf(*fresh), 1.0);
        fresh->~QWidget();
        SetZoom(*window, 1.0);
    }

    void autoTickArrivesAboutASecondLaterAndKeepsGoingOnSecondTab() {
        QElapsedTimer elapsed;
        Click(form->bbAuto);
        elapsed.start();
        QCOMPARE(form->NextStepLabel(), 10);
        auto& pages = static_cast<QTabWidget&>(View(*form->PageControl1));
        const DemoSnapshot before = TakeSnapshot(*form);
        pages.setCurrentIndex(1);
        QCOMPARE(TakeSnapshot(*form), before);  // switching tabs changes nothing
        QTRY_COMPARE_WITH_TIMEOUT(form->NextStepLabel(), 20, 5000);
        QVERIFY2(elapsed.elapsed() >= 900, "the first tick came too early");
        pages.setCurrentIndex(0);
        QVERIFY(form->IsAuto());
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
