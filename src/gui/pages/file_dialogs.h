// The open and save dialogs: the platform's own where it has one, otherwise Qt's, in Russian throughout (folders
// named as folders, sizes and dates in Russian) with every column as wide as what it shows.
#pragma once

#include <QFileDialog>
#include <QString>

#include <memory>

// A file dialog ready to ask; the caller may set more options before exec().
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const QString& title, QFileDialog::AcceptMode mode,
                                            const QString& filters, const QString& suggested = {});
// The file chosen to open, empty when the pupil or teacher cancels.
QString AskOpenPath(QWidget* parent, const QString& title, const QString& filters);
// The path chosen to save to, empty when cancelled; the filter chosen goes to chosenFilter when given.
QString AskSavePath(QWidget* parent, const QString& title, const QString& suggested, const QString& filters,
                    QString* chosenFilter = nullptr);

// "209 байт", "1 байт", "12,5 КБ", "3,2 МБ".
QString RussianFileSize(qint64 bytes);
