// The copy tab's editor on a table of broken programs: every line numbered in the gutter, exactly the lines with
// errors marked (in the text and beside their numbers), their messages in a tooltip there and one line each in the
// list under the text, a click on which goes to the error.
#include "build.h"
#include "code_editor.h"
#include "program_commands.h"
#include "program_editor.h"
#include "window_support.h"

#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QTextBlock>
#include <QToolTip>

namespace {

struct Broken {
    const char* name;
    tree::Language language;
    const char* source;
    QList<int> lines;  // the lines marked
    int errors;        // the messages listed
};

const Broken kBroken[] = {
    {"a missing semicolon", tree::Language::Pascal, "program p;\nvar i: integer;\nbegin\n  i := 1\n  i := 2;\nend.", {5}, 1},
    {"two unknown names", tree::Language::Pascal, "program p;\nvar i: integer;\nbegin\n  j := 1;\n  i := 2;\n  k := i + 1;\nend.",
     {4, 6}, 2},
    {"Python: a missing colon", tree::Language::Python, "x = 1\nif x > 0\n    x = 2\nprint(x)", {2}, 1},
    {"correct", tree::Language::Pascal, "program p;\nvar i: integer;\nbegin\n  i := 1;\nend.", {}, 0},
};

// The middle of a text line in the editor's viewport.
QPoint LineCentre(CodeEditor& editor, int line) {
    const QRect r = editor.cursorRect(QTextCursor(editor.document()->findBlockByNumber(line - 1)));
    return {editor.viewport()->width() - 20, r.center().y()};
}

}  // namespace

class EditorTest : public QObject {
    Q_OBJECT

private slots:
    void brokenProgramsAreMarkedNumberedAndListed_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < static_cast<int>(std::size(kBroken)); ++i) QTest::newRow(kBroken[i].name) << i;
    }

    void brokenProgramsAreMarkedNumberedAndListed() {
        QFETCH(int, index);
        const Broken& c = kBroken[index];
        ShownWindow w;
        auto* commands = new ProgramCommands(*w.window);
        commands->ShowError = [](const QString& message) { QFAIL(qPrintable(message)); };
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        if (c.language == tree::Language::Python)
            QVERIFY(commands->Load(FileProgram("x = 0\nprint(x)\n", tree::Language::Python, "p", "p.py")));
        w.form->PageControl1->SetActivePageIndex(1);
        ProgramEditor& editor = commands->Editor();
        editor.Edit();
        CodeEditor& text = editor.Editor();
        text.setPlainText(QString::fromUtf8(c.source));
        QCOMPARE(editor.Apply(), c.errors == 0);
        if (c.errors == 0) {
            QCOMPARE(w.form->PageControl1->ActivePageIndex(), 0);  // played: back on the demonstration
            QVERIFY(editor.MarkedLines().isEmpty());
            QVERIFY(!editor.ErrorList().isVisible());
            return;
        }
        QTest::qWait(20);
        QCOMPARE(editor.MarkedLines(), c.lines);
        // Painted: the marked lines and no others.
        const QImage shot = text.viewport()->grab().toImage();
        const int lines = text.document()->blockCount();
        for (int line = 1; line <= lines; ++line) {
            const QColor at = shot.pixelColor(LineCentre(text, line));
            QVERIFY2((at == QColor(0xFF, 0xE0, 0xE0)) == c.lines.contains(line), qPrintable(QStringLiteral("line %1").arg(line)));
        }
        // Every line's number beside it in the gutter; the marked ones with the error sign in red.
        const QImage gutter = text.Gutter().grab().toImage();
        for (int line = 1; line <= lines; ++line) {
            const int y = LineCentre(text, line).y();
            QCOMPARE(text.LineAtGutter(y), line);
            int ink = 0, red = 0;
            for (int x = 0; x < gutter.width(); ++x) {
                const QColor p = gutter.pixelColor(x, y);
                ink += qGray(p.rgb()) < 150 ? 1 : 0;
                red += p.red() > 140 && p.green() < 80 && p.blue() < 80 ? 1 : 0;
            }
            QVERIFY2(ink > 0, qPrintable(QStringLiteral("no number at line %1").arg(line)));
            QCOMPARE(red > 0, c.lines.contains(line));
        }
        // Nothing where the mouse rests on a line without errors, the message on the marked line.
        for (int line : {1, c.lines.front()}) {
            QHelpEvent help(QEvent::ToolTip, LineCentre(text, line), text.viewport()->mapToGlobal(LineCentre(text, line)));
            QApplication::sendEvent(text.viewport(), &help);
            QCOMPARE(QToolTip::isVisible(), line != 1);
        }
        QCOMPARE(QToolTip::text(), text.MessagesAt(c.lines.front()));
        QVERIFY(!QToolTip::text().isEmpty());
        QToolTip::hideText();
        // One line per error under the text; a click there goes to the error.
        QListWidget& list = editor.ErrorList();
        QVERIFY(list.isVisible());
        QCOMPARE(list.count(), c.errors);
        QVERIFY(list.item(0)->text().startsWith(QStringLiteral("Строка %1, позиция ").arg(c.lines.front())));
        QVERIFY(!text.geometry().intersects(list.geometry()));
        const int last = list.count() - 1;
        text.GoTo(1, 1);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(last)).center());
        QCOMPARE(text.textCursor().blockNumber() + 1, text.Errors()[static_cast<std::size_t>(last)].pos.line);
        QCOMPARE(text.textCursor().positionInBlock() + 1, text.Errors()[static_cast<std::size_t>(last)].pos.column);
        QVERIFY(!editor.Message().text().isEmpty());
        // Mended, the marks and the list go.
        text.setPlainText(c.language == tree::Language::Python ? QStringLiteral("x = 1\nprint(x)")
                                                               : QString::fromUtf8(kBroken[3].source));
        QVERIFY(editor.Apply());
        QVERIFY(editor.MarkedLines().isEmpty());
        QCOMPARE(editor.ErrorList().count(), 0);
    }

    // The copy tab's text and the editor keep indentation: both in a fixed-width face.
    void listingsThatShowIndentationAreMonospace() {
        ShownWindow w;
        auto* commands = new ProgramCommands(*w.window);
        w.form->PageControl1->SetActivePageIndex(1);
        QVERIFY(QFontInfo(View(*w.form->Memo1).font()).fixedPitch());
        QVERIFY(QFontInfo(commands->Editor().Editor().font()).fixedPitch());
    }
};

QTEST_MAIN(EditorTest)
#include "editor_test.moc"
