// The copy tab's editor: Изменить makes the program editable, Применить plays it, Сохранить как… writes it. Compile
// errors are marked on their lines and listed under the text.
#pragma once

#include "code_editor.h"
#include "program_description.h"

#include <QObject>
#include <QPlainTextEdit>

#include <functional>

class DemonstrationForm;
class ProgramHighlighter;
class QLabel;
class QListWidget;
class QPushButton;

class ProgramEditor : public QObject {
public:
    enum class CloseAnswer { Save, Discard, Cancel };

    // Loads a program into the window; false when it could not (the reason is shown by whoever loads).
    using Loader = std::function<bool(const ProgramDescription&)>;

    ProgramEditor(QWidget& window, DemonstrationForm& form, Loader load);

    void Edit();
    // Loads the edited text; on errors marks their lines, lists them under the text and keeps it.
    bool Apply();
    bool SaveAs();
    bool SaveTo(const QString& path);
    bool HasUnsavedEdits() const;

    // The bar and the editor are made when the copy tab is first shown, or when first asked for.
    void EnsureBuilt();
    CodeEditor& Editor() { EnsureBuilt(); return *editor_; }
    const QLabel& Message() { EnsureBuilt(); return *message_; }
    // One line per error of the last Apply, in the order of the text; a click goes to the error.
    QListWidget& ErrorList() { EnsureBuilt(); return *errors_; }
    // Lines marked as wrong after the last Apply, 1-based.
    QList<int> MarkedLines();
    // The language the text is edited and applied in: the shown program's when editing starts.
    tree::Language Language() const;
    const ProgramHighlighter& Highlighter() { EnsureBuilt(); return *highlighter_; }

    // The name Сохранить как… offers: with the extension of the language edited.
    QString SuggestedFileName() const;

    // Replaceable for tests: the question on closing with unsaved edits, and the file chosen for saving.
    std::function<CloseAnswer()> AskOnClose;
    std::function<QString()> AskSavePath;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void ShowEditing(bool editing);
    void ShowErrors(std::vector<tree::Diagnostic> errors);
    QWidget& window_;
    DemonstrationForm& form_;
    Loader load_;
    QWidget* bar_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* apply_ = nullptr;
    QLabel* message_ = nullptr;
    CodeEditor* editor_ = nullptr;
    QListWidget* errors_ = nullptr;
    ProgramHighlighter* highlighter_ = nullptr;
    QWidget* sheet_ = nullptr;  // the copy tab's view, watched for its first showing
};
