// The contrast scheme, measured on the rendered pixels: with it on, the faint captions (line numbers, grey
// headings, cell indexes) reach 4.5:1 against their background and nothing else changes; with it off the
// window is drawn exactly as without the scheme. Also when the desktop's wish turns it on at start-up.
#include "contrast.h"
#include "guess_view.h"
#include "build.h"
#include "trace_tab.h"
#include "projector.h"
#include "window_support.h"

#include <QAction>
#include <QCheckBox>
#include <QTableView>
#include <QTextBlock>
#include <QHash>

namespace {

using Labels = std::vector<const TControl*>;

// A caption's box on the window's picture, and what to call it in a failure.
struct Caption {
    QRect box;
    QByteArray what;
};
using Captions = std::vector<Caption>;

// The darkest-against-lightest reading of a caption: its background is the commonest colour in its box,
// its text the pixel that stands out most from that.
double MeasuredContrast(const QImage& shot, const QRect& box) {
    QHash<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) ++counts[shot.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) std::tie(background, most) = std::pair(it.key(), it.value());
    }
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, ContrastRatio(QColor(it.key()), QColor(background)));
    return best;
}

QRect BoxOf(const TControl& c, const QWidget& window) {
    const QWidget& view = View(c);
    return QRect(view.mapTo(&window, QPoint(0, 0)), view.size());
}

Captions Of(const Labels& labels, const QWidget& window) {
    Captions captions;
    for (const TControl* label : labels)
        captions.push_back({BoxOf(*label, window), QByteArray::fromStdString(label->Caption() + " (" + label->Name() + ")")});
    return captions;
}

Labels Named(const DemonstrationForm& form, std::initializer_list<const char*> names) {
    Labels labels;
    for (const char* name : names) labels.push_back(&form.Component<TLabel>(name));
    return labels;
}

// The number beside each listing line: a row of the number column.
Captions LineNumbers(const DemonstrationForm& form, const QWidget& window) {
    Captions captions;
    const TListing& numbers = *form.NumberListing;
    for (int k = 1; k <= numbers.Count(); ++k) {
        const QRect row = RowRect(numbers, k);
        captions.push_back({QRect(View(numbers).mapTo(&window, row.topLeft()), row.size()), "line number " + QByteArray::number(k)});
    }
    return captions;
}

Captions Indexes(const DemonstrationForm& form, const QWidget& window) {
    Labels labels;
    for (int j = 0; j < 11; ++j) labels.push_back(&form.Component<TLabel>("Index" + std::to_string(j)));
    return Of(labels, window);
}

Captions Headings(const DemonstrationForm& form, const QWidget& window) {
    return Of(Named(form, {"Label3", "Label8", "Label2", "Label1"}), window);
}

}  // namespace

using LabelGroup = Captions (*)(const DemonstrationForm&, const QWidget&);
Q_DECLARE_METATYPE(LabelGroup)

class ContrastTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ShownWindow> shown;

    QImage Shot() const { return shown->window->grab().toImage(); }
    void PressContrastKey() {
        QTest::keyClick(shown->window.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    }

private slots:
    void init() {
        shown = ActiveShownWindow();
        QVERIFY(shown != nullptr);
    }
    void cleanup() { shown.reset(); }

    void faintCaptionsReadableWithTheScheme_data() {
        QTest::addColumn<LabelGroup>("group");
        QTest::addColumn<int>("nexts");
        QTest::newRow("line numbers") << LabelGroup(LineNumbers) << -1;
        QTest::newRow("line numbers while a line is lit") << LabelGroup(LineNumbers) << 5;
        QTest::newRow("headings") << LabelGroup(Headings) << -1;
        QTest::newRow("cell indexes") << LabelGroup(Indexes) << -1;
        QTest::newRow("cell indexes with values shown") << LabelGroup(Indexes) << 85;
    }
    void faintCaptionsReadableWithTheScheme() {
        QFETCH(LabelGroup, group);
        QFETCH(int, nexts);
        PlaySteps(*shown->form, nexts);
        const Captions captions = group(*shown->form, *shown->window);
        const QImage off = Shot();
        PressContrastKey();
        QVERIFY(ProjectorOf(*shown->window)->Contrast());
        const QImage on = Shot();
        for (const auto& [box, what] : captions) {
            // Without the scheme the caption is faint: the very fault the scheme is there for.
            QVERIFY2(MeasuredContrast(off, box) < kReadableContrast, what);
            QVERIFY2(MeasuredContrast(on, box) >= kReadableContrast, what);
        }
    }

    // Pixels outside the faint captions stay; switching off draws the window exactly as before.
    void schemeChangesOnlyTheFaintCaptions() {
        PlaySteps(*shown->form, 40);
        const QImage before = Shot();
        PressContrastKey();
        QImage on = Shot();
        QImage off = before;
        const QWidget& window = *shown->window;
        Captions faint = LineNumbers(*shown->form, window);
        for (const Captions& more : {Headings(*shown->form, window), Indexes(*shown->form, window),
                                     Of(Named(*shown->form, {"Label5"}), window)})
            faint.insert(faint.end(), more.begin(), more.end());
        for (const Caption& caption : faint) {
            const QRect box = caption.box.adjusted(0, 0, 1, 1);  // the emboss reaches one pixel out
            for (QImage* img : {&on, &off}) {
                for (int y = box.top(); y <= box.bottom(); ++y)
                    for (int x = box.left(); x <= box.right(); ++x) img->setPixel(x, y, 0);
            }
        }
        QCOMPARE(on, off);
        PressContrastKey();
        QVERIFY(!ProjectorOf(*shown->window)->Contrast());
        QCOMPARE(Shot(), before);
    }

    // A guess's verdict at the cell's corner: a tick for right, a cross for wrong, each in white on its own disc,
    // with and without the scheme; the two differ in shape, not only in colour.
    void guessMarksReadableAndToldApartByShape() {
        auto* guess = shown->window->findChild<GuessView*>();
        QVERIFY(guess != nullptr);
        guess->Toggle().setChecked(true);
        std::vector<QImage> glyphs;
        for (const bool right : {true, false}) {
            for (const bool scheme : {false, true}) {
                if (scheme != ProjectorOf(*shown->window)->Contrast()) PressContrastKey();
                Play(*shown->form, std::string("XS"));  // step 1; step 2 writes A[0] = 2
                QVERIFY(guess->Mode().Pending().has_value());
                QVERIFY(guess->Mode().Answer(right ? 2 : 7));
                QWidget* mark = guess->Mark();
                QVERIFY(mark != nullptr && mark->isVisible());
                QCOMPARE(mark->accessibleName(), right ? QStringLiteral("верно") : QStringLiteral("неверно"));
                const QRect box(mark->mapTo(shown->window.get(), QPoint(0, 0)), mark->size());
                const QImage shot = Shot();
                QVERIFY2(MeasuredContrast(shot, box.adjusted(2, 2, -2, -2)) >= kReadableContrast,
                         right ? "tick" : "cross");
                if (!scheme) glyphs.push_back(shot.copy(box));
            }
        }
        // White pixels of the tick and of the cross: most of either lies outside the other.
        int both = 0, either = 0;
        for (int y = 0; y < glyphs[0].height(); ++y) {
            for (int x = 0; x < glyphs[0].width(); ++x) {
                const bool tick = qGray(glyphs[0].pixel(x, y)) > 200 && qGray(glyphs[0].pixel(x, y)) == qRed(glyphs[0].pixel(x, y));
                const bool cross = qGray(glyphs[1].pixel(x, y)) > 200 && qGray(glyphs[1].pixel(x, y)) == qRed(glyphs[1].pixel(x, y));
                both += tick && cross ? 1 : 0;
                either += tick || cross ? 1 : 0;
            }
        }
        QVERIFY(either > 0);
        QVERIFY2(both * 2 < either, qPrintable(QStringLiteral("%1 of %2 glyph pixels shared").arg(both).arg(either)));
    }

    // A step that fails: its line in dark red on pale red, the error sign in the gutter beside it, and the message on
    // the screen set apart the same way; all read at 4.5:1 or more, with and without the scheme.
    void faultingLineReadable() {
        const char* source = "program f;\nvar\n  i: integer;\n  A: array[1..3] of integer;\nbegin\n"
                             "  for i := 1 to 4 do\n    A[i] := i;\nend.\n";
        const BuiltProgram built = BuildProgram(source);
        QVERIFY(built.Ok());
        DemonstrationForm& form = *shown->form;
        form.LoadProgram(built.trace, FileProgram(source, tree::Language::Pascal, "f", "f.pas"));
        PlaySteps(form, form.GetPlayer().StepCount() - 1);
        QCOMPARE(form.Shown().kind, FrameKind::Fault);
        const QRect failed = RowRect(*form.CodeListing, form.Shown().line);
        const QRect lineBox(View(*form.CodeListing).mapTo(shown->window.get(), failed.topLeft()), failed.size());
        for (const bool scheme : {false, true}) {
            if (scheme != ProjectorOf(*shown->window)->Contrast()) PressContrastKey();
            const QImage shot = Shot();
            QVERIFY2(MeasuredContrast(shot, lineBox) >= kReadableContrast, "the failed line");
            // The sign: red in the gutter at the line's height.
            const QRect gutter = BoxOf(*form.NextLineGap, *shown->window);
            const QRect& row = lineBox;
            int red = 0;
            for (int y = row.top(); y <= row.bottom(); ++y)
                for (int x = gutter.left(); x <= gutter.right(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    red += c.red() > 140 && c.green() < 80 && c.blue() < 80 ? 1 : 0;
                }
            QVERIFY2(red > 20, qPrintable(QStringLiteral("%1 red pixels in the gutter").arg(red)));
            auto& screen = static_cast<QPlainTextEdit&>(View(*form.mOut));
            const QTextBlock message = screen.document()->findBlockByNumber(form.mOut->ErrorLine());
            QVERIFY(message.text().startsWith(QStringLiteral("Ошибка: ")));
            const QRect at = screen.cursorRect(QTextCursor(message));
            const QRect band(0, at.top(), screen.viewport()->width(), at.height());
            const QRect box(screen.viewport()->mapTo(shown->window.get(), band.topLeft()), band.size());
            QVERIFY2(MeasuredContrast(shot, box.intersected(shot.rect())) >= kReadableContrast, "the message");
        }
    }

    // Steps still to come on Трассировка: muted fills, never the full yellow and orange of steps done, and text that
    // still reads at 4.5:1 on each of them.
    void pendingTraceRowsReadable() {
        DemonstrationForm& form = *shown->form;
        form.tbTimeline->MoveTo(47);  // the exchange loop's writes and reads are all to come
        form.PageControl1->SetActivePageIndex(2);
        TraceTab* tab = TraceTabOf(form);
        QVERIFY(tab != nullptr);
        tab->ShowAll().setChecked(true);
        QTableView& table = tab->Table();
        table.scrollTo(table.model()->index(60, 0), QAbstractItemView::PositionAtCenter);
        QTest::qWait(20);
        const QImage shot = table.viewport()->grab().toImage();
        int measured = 0;
        for (int row = 48; row < table.model()->rowCount(); ++row) {
            for (int column = 0; column < table.model()->columnCount(); ++column) {
                const QRect cell = table.visualRect(table.model()->index(row, column));
                if (!shot.rect().contains(cell) || table.model()->index(row, column).data().toString().isEmpty()) continue;
                const QColor fill = shot.pixelColor(cell.left() + 2, cell.top() + 2);
                QVERIFY2(fill != QColor(255, 255, 0) && fill != QColor(255, 194, 128), qPrintable(QStringLiteral("row %1").arg(row)));
                QVERIFY2(MeasuredContrast(shot, cell.adjusted(1, 1, -1, -1)) >= kReadableContrast,
                         qPrintable(QStringLiteral("row %1, column %2").arg(row).arg(column)));
                ++measured;
            }
        }
        QVERIFY(measured > 100);
    }

    void desktopWishTurnsTheSchemeOn_data() {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("window");
        QTest::addColumn<bool>("asks");
        QTest::newRow("ordinary light theme") << QColor(Qt::black) << QColor(0xef, 0xef, 0xef) << false;
        QTest::newRow("ordinary dark theme") << QColor(0xfc, 0xfc, 0xfc) << QColor(0x2a, 0x2e, 0x32) << false;
        QTest::newRow("high contrast, black on white") << QColor(Qt::black) << QColor(Qt::white) << true;
        QTest::newRow("high contrast, white on black") << QColor(Qt::white) << QColor(Qt::black) << true;
    }
    void desktopWishTurnsTheSchemeOn() {
        QFETCH(QColor, text);
        QFETCH(QColor, window);
        QFETCH(bool, asks);
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::Window, window);
        QCOMPARE(DesktopAsksForContrast(palette), asks);
        // At start-up the window follows the desktop's palette.
        const QPalette saved = QApplication::palette();
        QApplication::setPalette(palette);
        ShownWindow fresh;
        QApplication::setPalette(saved);
        QCOMPARE(ProjectorOf(*fresh.window)->Contrast(), asks);
        QCOMPARE(ProjectorOf(*fresh.window)->ContrastAction().isChecked(), asks);
    }

    void windowMenuOffersBothSettings() {
        QStringList texts;
        for (const QAction* action : shown->window->actions()) texts << action->text();
        QCOMPARE(shown->window->contextMenuPolicy(), Qt::CustomContextMenu);
        QVERIFY(texts.contains(QStringLiteral("Во весь экран")));
        QVERIFY(texts.contains(QStringLiteral("Контрастная схема")));
        QCOMPARE(ProjectorOf(*shown->window)->FullScreenAction().shortcut(), QKeySequence(Qt::Key_F11));
    }
};

QTEST_MAIN(ContrastTest)
#include "contrast_test.moc"
