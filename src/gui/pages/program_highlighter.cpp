// Keyword lists and the patterns of numbers, strings and comments for each language the editor shows.
#include "program_highlighter.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

const QStringList& PascalWords() {
    static const QStringList words = {
        "and", "array", "begin", "boolean", "break", "case", "const", "continue", "dec", "div", "do", "downto",
        "else", "end", "exit", "false", "for", "if", "inc", "int64", "integer", "longint", "mod", "not", "of",
        "or", "program", "read", "readln", "repeat", "then", "to", "true", "until", "var", "while", "write", "writeln"};
    return words;
}

// Python's keywords and the built-in functions school programs call.
const QStringList& PythonWords() {
    static const QStringList words = {
        "False", "None", "True", "and", "as", "break", "class", "continue", "def", "del", "elif", "else", "for",
        "from", "global", "if", "import", "in", "is", "lambda", "not", "or", "pass", "return", "while", "abs",
        "input", "int", "len", "list", "map", "max", "min", "print", "range", "sum"};
    return words;
}

QTextCharFormat Format(QColor color, bool bold = false) {
    QTextCharFormat f;
    f.setForeground(color);
    if (bold) f.setFontWeight(QFont::Bold);
    return f;
}

}  // namespace

ProgramHighlighter::ProgramHighlighter(QTextDocument* document, tree::Language language)
    : QSyntaxHighlighter(document), language_(language) {}

void ProgramHighlighter::SetLanguage(tree::Language language) {
    if (language == language_) return;
    language_ = language;
    rehighlight();
}

bool ProgramHighlighter::IsKeyword(const QString& word) const {
    return language_ == tree::Language::Python ? PythonWords().contains(word) : PascalWords().contains(word.toLower());
}

void ProgramHighlighter::highlightBlock(const QString& text) {
    static const QRegularExpression word(QStringLiteral("\\b[A-Za-z_][A-Za-z_0-9]*\\b"));
    static const QRegularExpression number(QStringLiteral("\\b[0-9][0-9_]*\\b"));
    static const QRegularExpression pascalString(QStringLiteral("'[^']*'"));
    static const QRegularExpression pascalComment(QStringLiteral("\\{[^}]*\\}|\\(\\*.*\\*\\)|//.*$"));
    static const QRegularExpression pythonString(QStringLiteral("'[^']*'|\"[^\"]*\""));
    const bool python = language_ == tree::Language::Python;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        if (IsKeyword(m.captured())) setFormat(m.capturedStart(), m.capturedLength(), Format(QColor(0x00, 0x00, 0xA0), true));
    }
    for (auto it = number.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        setFormat(m.capturedStart(), m.capturedLength(), Format(QColor(0x80, 0x00, 0x00)));
    }
    // Strings, then comments over them; a comment mark inside a string starts no comment.
    QList<std::pair<qsizetype, qsizetype>> strings;
    for (auto it = (python ? pythonString : pascalString).globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        strings.append({m.capturedStart(), m.capturedEnd()});
        setFormat(m.capturedStart(), m.capturedLength(), Format(QColor(0x00, 0x70, 0x00)));
    }
    const auto inString = [&](qsizetype at) {
        return std::any_of(strings.begin(), strings.end(), [at](const auto& s) { return at > s.first && at < s.second; });
    };
    const QTextCharFormat comment = Format(QColor(0x70, 0x70, 0x70));
    if (python) {
        for (qsizetype at = text.indexOf(u'#'); at >= 0; at = text.indexOf(u'#', at + 1)) {
            if (inString(at)) continue;
            setFormat(static_cast<int>(at), static_cast<int>(text.size() - at), comment);
            break;
        }
        return;
    }
    for (auto it = pascalComment.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        if (!inString(m.capturedStart())) setFormat(m.capturedStart(), m.capturedLength(), comment);
    }
}
