// The language the program is read in: a chooser at the left end of the task bar (the program's own language first
// and marked), the listing on the demonstration tab shown in the chosen language with its lit line, block and
// arrow, the line where the translation computes otherwise marked and told in one sentence with its step, and the
// copy tab holding the chosen language's text.
#pragma once

#include "program_languages.h"

#include <QComboBox>
#include <QString>

#include <map>

class LanguageListing;
class QLabel;
class QWidget;

class LanguageChooser : public QComboBox, private LanguageListener {
public:
    LanguageChooser(ProgramLanguages& languages, QWidget* parent);
    ~LanguageChooser() override;
    LanguageChooser(const LanguageChooser&) = delete;
    LanguageChooser& operator=(const LanguageChooser&) = delete;

    tree::Language LanguageAt(int index) const;
    void showPopup() override;

protected:
    // The closed chooser shows the language's name alone; the list says which one is the program's.
    void paintEvent(QPaintEvent* event) override;

private:
    void LanguageChanged(ProgramLanguages& languages) override;
    void Fill();

    ProgramLanguages& languages_;
    bool filling_ = false;
};

// The lines of a translation that differ, each with its sentence and the step where the runs part.
std::map<int, QString> DifferenceNotes(const translate::Comparison& comparison);
// One sentence a pupil reads under a listing: where the translation first differs, its step a link ("step:12"); or
// why the program cannot be said in that language; "Выполняется так же, как программа." when nothing differs.
QString DifferenceSentence(const translate::Comparison& comparison, const QString& language);

// Everything the chosen language changes on the window; call once the first page is built.
void InstallLanguages(DemonstrationForm& form, QWidget& window);

// What the window shows of the languages, for tests.
LanguageChooser* LanguageChooserOf(const QWidget& window);
// The listing in the chosen language laid over the demonstration's own (hidden while the own language is chosen).
LanguageListing* TranslatedListingOf(const QWidget& window);
// The sentence under it about where the translation differs, with its step as a link.
QLabel* TranslationNoteOf(const QWidget& window);
