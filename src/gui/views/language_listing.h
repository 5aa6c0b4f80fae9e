// One program text as the demonstration shows a listing: line numbers, the line being run lit yellow (pale red
// when it failed), the active block in blue, an arrow at the line the next step runs, and a red mark on the lines
// where a translation computes otherwise. Its spoken name is the language and the line lit: "Python, строка 7: …".
#pragma once

#include <QAbstractScrollArea>
#include <QString>

#include <map>
#include <string>
#include <vector>

class LanguageListing : public QAbstractScrollArea {
public:
    explicit LanguageListing(QWidget* parent = nullptr);

    void SetLines(const std::vector<std::string>& lines, const QString& language);
    // What a step shows: the lit line (0 none), the active block, the next step's line (0 none), a failed step.
    void SetStep(int current, const std::vector<int>& block, int next, bool fault);
    // Lines that differ, each with the sentence a pupil reads in its tooltip.
    void SetNotes(std::map<int, QString> notes);

    int Current() const { return current_; }
    int Next() const { return next_; }
    const std::vector<int>& Block() const { return block_; }
    const std::map<int, QString>& Notes() const { return notes_; }
    int LineCount() const { return static_cast<int>(lines_.size()); }
    QString LineText(int line) const;
    // The rectangle of a line in the viewport, for tests and the tooltip.
    QRect LineRect(int line) const;
    // The widest line and all of them, at the current font.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int LineHeight() const;
    int GutterWidth() const;
    void UpdateScroll();
    void KeepInView(int line);
    void UpdateName();

    std::vector<QString> lines_;
    QString language_;
    int current_ = 0;
    int next_ = 0;
    bool fault_ = false;
    std::vector<int> block_;
    std::map<int, QString> notes_;
};
