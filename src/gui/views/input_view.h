// The input field beside the screen: typed into before a run, then showing what the run has read of it.
#pragma once

#include "control_views.h"

#include <QPlainTextEdit>

class InputMemoView : public QPlainTextEdit, public ControlView {
public:
    InputMemoView(TInputMemo& memo, QWidget* parent);

protected:
    void OnChanged(Prop prop) override;
    bool event(QEvent* event) override;

private:
    void ShowText();
    void ShowEditable();
    void ShowRead();
    // Characters of the shown text before a byte offset of the component's.
    int CharactersBefore(int bytes) const;
    TInputMemo& memo_;
    bool syncing_ = false;  // the program sets the text: no user edit to report
};
