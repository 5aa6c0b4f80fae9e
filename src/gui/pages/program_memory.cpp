// Programs' inputs and the practice language in QSettings, in a file of their own beside the view settings.
#include "program_memory.h"

#include <QCryptographicHash>
#include <QSettings>

namespace {

const QString kPracticeLanguage = QStringLiteral("practice/language");

QSettings Store() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("array-demo"), QStringLiteral("programs"));
}

// A program's key: the hash of its text with CR LF as LF and without final line ends, so a copy saved by another
// editor is the same program.
QString InputKey(std::string_view source) {
    std::string text;
    text.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i)
        if (!(source[i] == '\r' && i + 1 < source.size() && source[i + 1] == '\n')) text += source[i];
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256);
    return QStringLiteral("input/") + QString::fromLatin1(hash.toHex().left(32));
}

}  // namespace

std::optional<std::string> RememberedInput(std::string_view source) {
    const QVariant value = Store().value(InputKey(source));
    if (!value.isValid()) return std::nullopt;
    return value.toString().toStdString();
}

void RememberInput(std::string_view source, const std::string& input) {
    Store().setValue(InputKey(source), QString::fromStdString(input));
}

tree::Language PracticeLanguage() {
    return Store().value(kPracticeLanguage).toString() == QLatin1String("python") ? tree::Language::Python
                                                                                  : tree::Language::Pascal;
}

void SetPracticeLanguage(tree::Language language) {
    Store().setValue(kPracticeLanguage, language == tree::Language::Python ? QStringLiteral("python") : QStringLiteral("pascal"));
}
