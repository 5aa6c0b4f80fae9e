// The commands that bring another program into the window: open a file (also by drag and drop or at start-up).
#pragma once

#include "program_description.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class DemonstrationForm;
class PracticeDialog;
class ProgramEditor;
class QToolButton;

class ProgramCommands : public QObject {
public:
    // window shows a form (see FormShownBy); the commands go on its task bar.
    explicit ProgramCommands(QWidget& window);
    ~ProgramCommands() override;
    DemonstrationForm& Form() const { return form_; }

    // Loads a program file; on any failure says why and keeps the shown program. True when loaded.
    bool Open(const QString& path);
    // Loads a file of Pascal statements as a fragment with these declarations and the arrays the task's text names;
    // when that does not make a program, the fragment dialog asks for the rest.
    bool OpenFragment(const QString& path, const std::vector<std::string>& declarations, const std::string& taskText);
    // Asks for a file, then opens it.
    void OpenWithDialog();
    // Opens a program's text pasted into the window (Ctrl+V), in the language it is written in; a Pascal fragment is
    // offered to be wrapped.
    bool OpenText(const QString& text);
    // Opens task number index of the practice set, in Pascal or in its Python twin.
    void OpenTask(int index, tree::Language language = tree::Language::Pascal);
    // Lists the practice set and opens the chosen task.
    void ChooseTask();
    // Opens the task chosen in the list, in the language chosen there.
    void OpenChosen(const PracticeDialog& dialog);
    // Plays a fresh variant of the shown program: other constants, the same question (for a question over many runs,
    // other runs). False when none was found.
    bool NewVariant(std::uint64_t seed);
    // Compiles and plays a program (on the input last typed for it, if any); compile errors are reported and the
    // shown program stays.
    bool Load(const ProgramDescription& program);
    // Plays the shown program on another input, which is remembered for it.
    void PlayWithInput(const std::string& input);

    ProgramEditor& Editor() const { return *editor_; }

    // How a failure reaches the user; tests catch the message instead of a modal box.
    std::function<void(const QString&)> ShowError;
    // What the user should know without being stopped (the encoding a file was guessed to be in).
    std::function<void(const QString&)> ShowNote;
    // A Pascal text without a program around it: the fragment dialog asks how to wrap it (its fields filled from the
    // text's declarations and the task's text); none when declined. Tests answer instead of the modal dialog.
    std::function<std::optional<ProgramDescription>(const ProgramDescription& text, const std::string& taskText)> AskFragment;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static std::string FragmentOf(const ProgramDescription& fragment, const std::string& program);
    QToolButton* AddTool(const QString& text, const QString& tip);
    bool NewRunsVariant(std::uint64_t seed);
    QWidget& window_;
    DemonstrationForm& form_;
    int nextToolRight_;
    ProgramEditor* editor_;
};
