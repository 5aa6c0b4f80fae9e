// Colours in the editor by the program's language: keywords in bold blue, numbers and strings in their own colours,
// comments in grey.
#pragma once

#include "tree.h"

#include <QSyntaxHighlighter>

class ProgramHighlighter : public QSyntaxHighlighter {
public:
    ProgramHighlighter(QTextDocument* document, tree::Language language);
    // Another language: the whole text is coloured again.
    void SetLanguage(tree::Language language);
    tree::Language Language() const { return language_; }
    // Whether a word is one the language colours as a keyword (Pascal's in any letter case).
    bool IsKeyword(const QString& word) const;

protected:
    void highlightBlock(const QString& text) override;

private:
    tree::Language language_;
};
