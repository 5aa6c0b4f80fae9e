// The key table: which keys click which button, and the tooltips that name them.
#include "shortcuts.h"

#include "control_views.h"
#include "demo_form.h"
#include "guarded.h"
#include "keys_focus.h"

#include <QShortcut>
#include <QStringList>
#include <vector>

namespace {

using Button = TBitBtn* DemonstrationForm::*;

struct Key {
    QKeySequence sequence;
    const char* label;
};

// A command clicks its first button while that one is enabled, otherwise its second.
struct Command {
    std::vector<Key> keys;
    Button first;
    Button otherwise;
};

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {{{Qt::Key_F8, "F8"}, {Qt::Key_F7, "F7"}, {Qt::Key_Right, "→"}, {Qt::Key_PageDown, "Page Down"}},
         &DemonstrationForm::bbStart, &DemonstrationForm::bbNext},
        {{{Qt::Key_F9, "F9"}}, &DemonstrationForm::bbAuto, &DemonstrationForm::bbPauseAuto},
        {{{Qt::CTRL | Qt::Key_F2, "Ctrl+F2"}, {Qt::Key_Escape, "Esc"}}, &DemonstrationForm::bbStop, &DemonstrationForm::bbStop},
        // Presentation clickers send Page Up for "back".
        {{{Qt::Key_Left, "←"}, {Qt::Key_PageUp, "Page Up"}}, &DemonstrationForm::bbBack, &DemonstrationForm::bbBack},
    };
    return commands;
}

struct Tip {
    Button button;
    const char* text;
};

constexpr Tip kTips[] = {
    {&DemonstrationForm::bbStart, "Начать выполнение"},
    {&DemonstrationForm::bbNext, "Следующий шаг"},
    {&DemonstrationForm::bbStop, "Остановить"},
    {&DemonstrationForm::bbAuto, "Выполнять автоматически"},
    {&DemonstrationForm::bbPauseAuto, "Приостановить или продолжить"},
    {&DemonstrationForm::bbBack, "Шаг назад"},
};

// Keys that move along the timeline: to the first step, or to the last one before the end.
struct Jump {
    Key key;
    bool toEnd;
};

const Jump kJumps[] = {{{Qt::Key_Home, "Home"}, false}, {{Qt::Key_End, "End"}, true}};

void SeekTo(DemonstrationForm& form, bool toEnd) {
    Player& player = form.GetPlayer();
    const int target = toEnd ? player.StepCount() - 1 : 1;
    form.tbTimeline->MoveTo(target);
}

QString KeysOf(Button button) {
    QStringList labels;
    for (const Command& command : Commands()) {
        if (command.first != button && command.otherwise != button) continue;
        for (const Key& key : command.keys) labels << QString::fromUtf8(key.label);
    }
    return labels.join(QStringLiteral(", "));
}

QList<QKeySequence> SequencesOf(const Command& command) {
    QList<QKeySequence> sequences;
    for (const Key& key : command.keys) sequences << key.sequence;
    return sequences;
}

}  // namespace

void InstallShortcuts(DemonstrationForm& form, QWidget& page) {
    for (const Tip& tip : kTips) {
        if (ControlView* view = ViewOf(*(form.*tip.button)))
            view->Widget().setToolTip(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(tip.text), KeysOf(tip.button)));
    }
    if (ControlView* view = ViewOf(*form.tbTimeline)) {
        view->Widget().setToolTip(QStringLiteral("Перейти к шагу (%1 — к первому, %2 — к последнему)")
                                      .arg(QString::fromUtf8(kJumps[0].key.label), QString::fromUtf8(kJumps[1].key.label)));
    }
    InstallRunKeys(form, page);
}

void InstallRunKeys(DemonstrationForm& form, QWidget& page) {
    KeepFocusOnPage(page);  // the keys only work while the focus is on the page
    for (const Jump& jump : kJumps) {
        auto* shortcut = new QShortcut(jump.key.sequence, &page);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        const bool toEnd = jump.toEnd;
        QObject::connect(shortcut, &QShortcut::activated, &page, [&form, &page, toEnd] {
            RunGuarded(page.window(), [&form, toEnd] { SeekTo(form, toEnd); });
        });
    }
    for (const Command& command : Commands()) {
        // With children: the keys work wherever the focus is on the page, a focused button included.
        auto* shortcut = new QShortcut(&page);
        shortcut->setKeys(SequencesOf(command));
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, &page, [&form, &command, &page] {
            TBitBtn* target = (form.*command.first)->Enabled() ? form.*command.first : form.*command.otherwise;
            RunGuarded(page.window(), [target] { target->Click(); });
        });
    }
}
