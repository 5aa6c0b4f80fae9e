// Hostile program files through the one reader, on the command line (array-demo --run as a process) and in the
// window (ProgramCommands::Open, as Открыть…, drag and drop and the start-up argument use it): the same verdict and
// the same message in both places (an encoding guessed told in both too), and nothing hangs.
#include "process_run.h"
#include "program_commands.h"
#include "window_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

#include <sys/stat.h>

namespace {

struct Case {
    const char* name;
    std::string file;      // made in the test's folder, or an absolute path
    std::string bytes;     // the file's bytes; for the special kinds below, ignored
    const char* verdict;   // "runs: OUTPUT", "line N" (a compile error there), or a piece of the refusal
};

const std::string kHello = "begin\n  write('Привет, ', 2 + 3)\nend.\n";

std::string Utf16(const std::string& ascii, bool little) {
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : ascii) {
        out += little ? std::string{c, '\0'} : std::string{'\0', c};
    }
    return out;
}

std::vector<Case> Cases() {
    return {
        {"FIFO", "fifo.pas", "", "именованный канал"},
        {"/dev/zero", "/dev/zero", "", "устройство"},
        {"folder", "folder.pas", "", "папка"},
        {"10 MB", "big.pas", std::string(10 << 20, ' '), "слишком большой"},
        {"symlink loop", "loop.pas", "", "замыкаются в кольцо"},
        {"missing", "none.pas", "", "не найден"},
        {"UTF-8 with BOM", "bom.pas", "\xEF\xBB\xBF" + kHello, "runs: Привет, 5"},
        {"cp1251 Cyrillic", "cp1251.pas", "begin\r\n  write('\xcf\xf0\xe8\xe2\xe5\xf2, ', 2 + 3)\r\nend.\r\n", "runs: Привет, 5"},
        {"UTF-16 LE", "le.pas", Utf16("begin\r\n  write('ok ', 2 + 3)\r\nend.\r\n", true), "runs: ok 5"},
        {"UTF-16 BE", "be.pas", Utf16("begin\n  write('ok ', 2 + 3)\nend.\n", false), "runs: ok 5"},
        {"UTF-16 without BOM", "nobom.pas", Utf16("begin end.", true).substr(2), "UTF-16 без метки"},
        {"CR only", "cr.pas", "var i: integer;\rbegin\r  i := k\rend.\r", "line 3"},
        {"CR LF", "crlf.pas", "var i: integer;\r\nbegin\r\n  i := k\r\nend.\r\n", "line 3"},
        {"NUL bytes", "nul.pas", std::string("begin end.\0\0\0", 13), "нулевые байты"},
        {"Latin-1", "latin1.pas", "begin { caf\xe9 } end.", "не в кодировке UTF-8"},
    };
}

std::string Make(const QTemporaryDir& dir, const Case& c) {
    if (c.file.starts_with('/')) return c.file;
    const std::string path = QDir(dir.path()).filePath(QString::fromStdString(c.file)).toStdString();
    if (c.file == "fifo.pas") {
        ::mkfifo(path.c_str(), 0600);
    } else if (c.file == "folder.pas") {
        QDir(dir.path()).mkdir(QStringLiteral("folder.pas"));
    } else if (c.file == "loop.pas") {
        QFile::link(QStringLiteral("loop2.pas"), QString::fromStdString(path));
        QFile::link(QStringLiteral("loop.pas"), QDir(dir.path()).filePath(QStringLiteral("loop2.pas")));
    } else if (c.file != "none.pas") {
        std::ofstream(path, std::ios::binary) << c.bytes;
    }
    return path;
}

}  // namespace

class HostileSourcesTest : public QObject {
    Q_OBJECT

private slots:
    void sameVerdictOnTheCommandLineAndInTheWindow_data() {
        QTest::addColumn<int>("index");
        const auto cases = Cases();
        for (std::size_t i = 0; i < cases.size(); ++i) QTest::newRow(cases[i].name) << static_cast<int>(i);
    }

    void sameVerdictOnTheCommandLineAndInTheWindow() {
        QFETCH(int, index);
        const Case c = Cases()[static_cast<std::size_t>(index)];
        QTemporaryDir dir;
        const std::string path = Make(dir, c);
        const std::string verdict = c.verdict;

        ProcessOptions bounded;
        bounded.seconds = 10;  // a FIFO must not keep it waiting
        const ProcessResult cli = RunProcess({ARRAYDEMO_CLI, "--run", path}, bounded);
        QVERIFY2(!cli.timedOut, "the command line hangs");

        ShownWindow shown;
        auto* commands = new ProgramCommands(*shown.window);
        QStringList errors;
        commands->ShowError = [&errors](const QString& m) { errors << m; };
        QStringList notes;
        commands->ShowNote = [&notes](const QString& m) { notes << m; };
        const bool opened = commands->Open(QString::fromStdString(path));

        if (verdict.starts_with("runs: ")) {
            const std::string output = verdict.substr(6);
            QCOMPARE(cli.code, 0);
            QCOMPARE(QString::fromStdString(cli.out), QString::fromStdString(output));
            QVERIFY2(opened, qPrintable(errors.join('\n')));
            QCOMPARE(std::string(shown.form->GetPlayer().GetTrace().Output()), output);
            // An encoding guessed is told in both places, in the same words.
            const QString cliSaid = QString::fromStdString(cli.err);
            const qsizetype guessed = cliSaid.indexOf(QStringLiteral("прочитан в кодировке"));
            QCOMPARE(notes.size(), guessed < 0 ? 0 : 1);
            if (guessed >= 0) QVERIFY2(notes.front().contains(cliSaid.mid(guessed).trimmed()), qPrintable(notes.front()));
        } else if (verdict.starts_with("line ")) {
            const std::string line = verdict.substr(5);
            QCOMPARE(cli.code, 1);
            QVERIFY2(QString::fromStdString(cli.err).startsWith(QString::fromStdString(path + ":" + line + ":")),
                     cli.err.c_str());
            QVERIFY(!opened);
            QVERIFY2(errors.value(0).contains(QString::fromStdString("строка " + line + ","), Qt::CaseInsensitive), qPrintable(errors.value(0)));
        } else {
            QCOMPARE(cli.code, 1);
            QVERIFY(!opened);
            QCOMPARE(errors.size(), 1);
            QVERIFY2(errors.front().contains(QString::fromStdString(verdict)), qPrintable(errors.front()));
            // The very same message, with the program's name before it on the command line.
            QCOMPARE(QString::fromStdString(cli.err), "array-demo: " + errors.front() + "\n");
        }
    }
};

QTEST_MAIN(HostileSourcesTest)
#include "hostile_sources_test.moc"
