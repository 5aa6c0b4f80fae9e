// Lays the trace table out on pages and writes trace files atomically.
#include "trace_document.h"

#include "safe_file.h"
#include "trace_export.h"
#include "trace_table.h"

#include <QFile>
#include <QIODevice>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <memory>
#include <map>
#include <string>
#include <vector>

namespace {

// Sizes in points; the painter is scaled so that one unit is one point.
constexpr qreal kTextSize = 9;
constexpr qreal kPadding = 3;
constexpr qreal kGap = 8;

QString Text(const std::string& s) { return QString::fromStdString(s); }

QFont Face(const char* family, qreal size, bool bold = false) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(static_cast<int>(size));
    font.setBold(bold);
    return font;
}

bool IsCodeColumn(TraceColumn kind) { return kind == TraceColumn::Statement || kind == TraceColumn::Output; }

QColor MarkColor(Mark mark) {
    return mark == Mark::Written ? QColor(255, 255, 0) : mark == Mark::Read ? QColor(255, 194, 128) : QColor();
}

// The widest text each column will show, found without painting: the cells' texts are measured only when a step
// writes them, the outputs once per distinct text.
class ColumnWidths {
public:
    explicit ColumnWidths(const TraceTable& table) : table_(table) {}

    std::vector<qreal> Measure(const ExportProgress& progress, int total, bool& cancelled) {
        const Trace& trace = table_.GetTrace();
        const int columns = table_.ColumnCount();
        const QFontMetricsF bold(Face("Liberation Sans", kTextSize, true));
        widths_.assign(static_cast<std::size_t>(columns), 0);
        for (int c = 0; c < columns; ++c)
            widths_[static_cast<std::size_t>(c)] = bold.horizontalAdvance(Text(table_.Headers()[static_cast<std::size_t>(c)]));
        const int stepColumn = 0, lineColumn = 1, statementColumn = 2;
        int outputColumn = columns - 1;
        while (outputColumn > 0 && table_.KindOf(outputColumn) != TraceColumn::Output) --outputColumn;
        if (table_.FaultRow() >= 0) Fit(columns - 1, table_.GetTrace().FaultMessage());
        Fit(stepColumn, std::to_string(table_.RowCount()));
        Fit(lineColumn, std::to_string(trace.Listing().size()));
        for (int cell = 0; cell < trace.Layout().CellCount(); ++cell) {
            Fit(table_.ColumnOf(cell), CellValue{}.Text());
            if (static_cast<std::size_t>(cell) < trace.Initial().values.size())
                Fit(table_.ColumnOf(cell), trace.Initial().values[static_cast<std::size_t>(cell)].Text());
        }
        std::vector<bool> shownLines(trace.Listing().size());
        for (int k = 1; k <= table_.RowCount(); ++k) {
            if (progress && k % 1024 == 0 && !progress(k / 8, total)) {
                cancelled = true;
                return {};
            }
            for (const auto& w : trace.WritesAt(k)) Fit(table_.ColumnOf(w.cell), w.value.Text());
            const int line = trace.LineAt(k);
            if (line > 0 && line <= static_cast<int>(shownLines.size())) shownLines[static_cast<std::size_t>(line - 1)] = true;
            const FrameKind kind = trace.KindAt(k);
            if (kind == FrameKind::Ended) {
                Fit(outputColumn, std::string(kClosingMessage));
            } else if (const std::string_view printed = trace.PrintedAt(k); !printed.empty()) {
                Fit(outputColumn, VisibleOutput(printed));
            }
        }
        for (std::size_t i = 0; i < shownLines.size(); ++i)
            if (shownLines[i]) Fit(statementColumn, Trimmed(trace.Listing()[i]));
        for (qreal& w : widths_) w += 2 * kPadding;
        return widths_;
    }

private:
    void Fit(int column, const std::string& text) {
        const std::size_t c = static_cast<std::size_t>(column);
        if (measured_.size() > 4096) measured_.clear();  // a cache, not a record of the run
        auto [at, fresh] = measured_.try_emplace({column, text}, 0);
        if (fresh) {
            const QFontMetricsF metrics(IsCodeColumn(table_.KindOf(column)) ? Face("Liberation Mono", kTextSize)
                                                                             : Face("Liberation Sans", kTextSize));
            at->second = metrics.horizontalAdvance(Text(text));
        }
        widths_[c] = std::max(widths_[c], at->second);
    }

    const TraceTable& table_;
    std::vector<qreal> widths_;
    std::map<std::pair<int, std::string>, qreal> measured_;
};

// Paints a run's table page after page; one painter, top-down, starting a new page when the next thing does not fit.
class PagePainter {
public:
    PagePainter(const Trace& trace, QPagedPaintDevice& device, const ExportProgress& progress)
        : rows_(trace), device_(device), progress_(progress) {
        const QRectF paper = device.pageLayout().paintRect(QPageLayout::Point);
        page_ = QSizeF(paper.width(), paper.height());
    }

    int Paint() {
        if (!painter_.begin(&device_)) return 0;
        StartPage();
        PaintHeading();
        PaintListing();
        const bool done = PaintTable();
        painter_.end();
        return done ? pages_ : 0;
    }

private:
    void StartPage() {
        if (pages_ > 0) device_.newPage();
        ++pages_;
        painter_.resetTransform();
        const qreal dots = device_.logicalDpiX() / 72.0;
        painter_.scale(dots, dots);
        y_ = 0;
        painter_.setFont(Face("Liberation Sans", 7));
        painter_.setPen(Qt::black);
        painter_.drawText(QRectF(0, page_.height() - 9, page_.width(), 9), Qt::AlignRight | Qt::AlignBottom,
                          QStringLiteral("Страница %1").arg(pages_));
    }
    qreal Bottom() const { return page_.height() - 12; }  // above the page number

    void PaintHeading() {
        painter_.setFont(Face("Liberation Sans", 13, true));
        painter_.drawText(QPointF(0, y_ + 13), Text(std::string(kTraceTitle)));
        y_ += 18;
        painter_.setFont(Face("Liberation Sans", 8));
        const QRectF legend(0, y_, page_.width(), 40);
        QRectF used;
        painter_.drawText(legend, Qt::TextWordWrap, Text(std::string(kTraceLegend)), &used);
        y_ += used.height() + kGap / 2;
    }

    // The listing with line numbers, flowing onto further pages when it is long.
    void PaintListing() {
        const QFont mono = Face("Liberation Mono", 8);
        painter_.setFont(mono);
        const qreal line = QFontMetricsF(mono).height();
        const auto& listing = rows_.Table().GetTrace().Listing();
        for (std::size_t i = 0; i < listing.size(); ++i) {
            if (y_ + line > Bottom()) {
                StartPage();
                painter_.setFont(mono);
            }
            QString text = Text(listing[i]);
            text.replace(QLatin1Char('\t'), QStringLiteral("    "));
            painter_.drawText(QPointF(0, y_ + QFontMetricsF(mono).ascent()),
                              QStringLiteral("%1  %2").arg(i + 1, 3).arg(text));
            y_ += line;
        }
        y_ += kGap;
    }

    QFont ColumnFont(int column) const {
        return IsCodeColumn(rows_.Table().KindOf(column)) ? Face("Liberation Mono", kTextSize)
                                                          : Face("Liberation Sans", kTextSize);
    }

    // False when progress cancelled.
    bool PaintTable() {
        const int total = rows_.RowCount() + rows_.RowCount() / 8;  // measuring costs about an eighth of painting
        bool cancelled = false;
        widths_ = ColumnWidths(rows_.Table()).Measure(progress_, total, cancelled);
        if (cancelled) return false;
        qreal natural = 0;
        for (qreal w : widths_) natural += w;
        scale_ = std::min<qreal>(1, page_.width() / natural);
        rowHeight_ = (QFontMetricsF(Face("Liberation Sans", kTextSize)).height() + 2) * scale_;
        for (int c = 0; c < rows_.ColumnCount(); ++c) fonts_.push_back(ColumnFont(c));
        if (y_ + 2 * rowHeight_ > Bottom()) StartPage();
        PaintRow(true);
        while (rows_.Next()) {
            if (progress_ && rows_.Row() % 256 == 0 && !progress_(rows_.RowCount() / 8 + rows_.Row(), total))
                return false;
            if (y_ + rowHeight_ > Bottom()) {
                StartPage();
                PaintRow(true);  // the header again on top of every page
            }
            PaintRow(false);
        }
        return !progress_ || progress_(total, total);
    }

    // One row at y_: the header, or the rows' current row.
    void PaintRow(bool header) {
        painter_.save();
        painter_.translate(0, y_);
        painter_.scale(scale_, scale_);
        const qreal height = rowHeight_ / scale_;
        const QFont headerFont = Face("Liberation Sans", kTextSize, true);
        qreal x = 0;
        for (int c = 0; c < rows_.ColumnCount(); ++c) {
            const QRectF cell(x, 0, widths_[static_cast<std::size_t>(c)], height);
            const QColor fill = header ? QColor(233, 233, 233) : MarkColor(rows_.MarkAt(c));
            if (fill.isValid()) painter_.fillRect(cell, fill);
            painter_.setPen(QPen(QColor(128, 128, 128), 0.5));
            painter_.drawRect(cell);
            painter_.setPen(Qt::black);
            painter_.setFont(header ? headerFont : fonts_[static_cast<std::size_t>(c)]);
            const bool left = !header && IsCodeColumn(rows_.Table().KindOf(c));
            painter_.drawText(cell.adjusted(kPadding, 0, -kPadding, 0),
                              (left ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter,
                              Text(header ? rows_.Table().Headers()[static_cast<std::size_t>(c)] : rows_.Shown(c)));
            x += cell.width();
        }
        painter_.restore();
        y_ += rowHeight_;
    }

    TraceRows rows_;
    QPagedPaintDevice& device_;
    const ExportProgress& progress_;
    QPainter painter_;
    QSizeF page_;
    std::vector<qreal> widths_;
    std::vector<QFont> fonts_;
    qreal scale_ = 1;
    qreal rowHeight_ = 0;
    qreal y_ = 0;
    int pages_ = 0;
};

// What QPdfWriter writes goes into a SafeFile's buffered writer; a failed write stops it.
class SinkDevice : public QIODevice {
public:
    explicit SinkDevice(OutputSink& sink) : sink_(sink) { open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        sink_.Write(std::string_view(data, static_cast<std::size_t>(size)));
        return sink_.Failed() ? -1 : size;
    }

private:
    OutputSink& sink_;
};

std::optional<std::string> WritePdf(const Trace& trace, SafeFile& file, const ExportProgress& progress) {
    bool cancelled = false;
    const ExportProgress watched = [&](int done, int total) {
        cancelled = progress && !progress(done, total);
        return !cancelled;
    };
    int pages = 0;
    {
        SinkDevice device(file.Sink());
        QPdfWriter pdf(&device);  // finishes the file when it goes
        pdf.setTitle(Text(std::string(kTraceTitle)));
        pdf.setCreator(QStringLiteral("array-demo"));
        UseTracePageLayout(pdf);
        pages = PaintTraceTable(trace, pdf, watched);
    }
    if (cancelled) return std::string(kExportCancelled);
    if (file.Sink().Failed()) return FileErrorText(file.Sink().Error());
    if (pages == 0) return "таблицу не удалось нарисовать";
    return std::nullopt;
}

}  // namespace

void UseTracePageLayout(QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                     QPageLayout::Millimeter));
}

int PaintTraceTable(const Trace& trace, QPagedPaintDevice& device, const ExportProgress& progress) {
    return PagePainter(trace, device, progress).Paint();
}

std::optional<TraceFormat> TraceFormatOf(const QString& path) { return TraceFormatOf(path.toStdString()); }

std::optional<QString> WriteTraceFile(const Trace& trace, const QString& path, const ExportProgress& progress) {
    const std::string name = QFile::encodeName(path).toStdString();
    const auto format = TraceFormatOf(name);
    if (!format) return QStringLiteral("неизвестный формат: имя файла должно кончаться на .csv, .html или .pdf");
    std::optional<std::string> why;
    if (*format == TraceFormat::Pdf) {
        std::string refused;
        const auto file = SafeFile::Open(name, refused);
        if (!file) return QString::fromStdString(refused);
        why = WritePdf(trace, *file, progress);
        if (!why) why = file->Commit();
    } else {
        why = WriteTraceTextFile(trace, name, *format, progress);
    }
    if (why) return QString::fromStdString(*why);
    return std::nullopt;
}
