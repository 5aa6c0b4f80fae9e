// Lays the trace table out on pages and writes trace files atomically.
#include "trace_document.h"

#include "trace_export.h"
#include "trace_table.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <memory>
#include <sstream>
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

// Paints a run's table page after page; one painter, top-down, starting a new page when the next thing does not fit.
class PagePainter {
public:
    PagePainter(const Trace& trace, QPagedPaintDevice& device)
        : table_(std::shared_ptr<const Trace>(std::shared_ptr<const Trace>(), &trace)), device_(device) {
        const QRectF paper = device.pageLayout().paintRect(QPageLayout::Point);
        page_ = QSizeF(paper.width(), paper.height());
    }

    int Paint() {
        if (!painter_.begin(&device_)) return 0;
        StartPage();
        PaintHeading();
        PaintListing();
        PaintTable();
        painter_.end();
        return pages_;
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
        const auto& listing = table_.GetTrace().Listing();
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
        return IsCodeColumn(table_.KindOf(column)) ? Face("Liberation Mono", kTextSize)
                                                   : Face("Liberation Sans", kTextSize);
    }

    // Each column as wide as its widest text.
    std::vector<qreal> ColumnWidths() const {
        std::vector<qreal> widths;
        const QFontMetricsF bold(Face("Liberation Sans", kTextSize, true));
        for (int c = 0; c < table_.ColumnCount(); ++c) {
            const QFontMetricsF metrics(ColumnFont(c));
            qreal w = bold.horizontalAdvance(Text(table_.Headers()[static_cast<std::size_t>(c)]));
            for (int r = 0; r < table_.RowCount(); ++r)
                w = std::max(w, metrics.horizontalAdvance(Text(table_.ShownText(r, c))));
            widths.push_back(w + 2 * kPadding);
        }
        return widths;
    }

    void PaintTable() {
        widths_ = ColumnWidths();
        qreal natural = 0;
        for (qreal w : widths_) natural += w;
        scale_ = std::min<qreal>(1, page_.width() / natural);
        rowHeight_ = (QFontMetricsF(Face("Liberation Sans", kTextSize)).height() + 2) * scale_;
        if (y_ + 2 * rowHeight_ > Bottom()) StartPage();
        PaintRow(-1);
        for (int r = 0; r < table_.RowCount(); ++r) {
            if (y_ + rowHeight_ > Bottom()) {
                StartPage();
                PaintRow(-1);  // the header again on top of every page
            }
            PaintRow(r);
        }
    }

    // One row at y_, the header for row -1.
    void PaintRow(int row) {
        painter_.save();
        painter_.translate(0, y_);
        painter_.scale(scale_, scale_);
        const qreal height = rowHeight_ / scale_;
        qreal x = 0;
        for (int c = 0; c < table_.ColumnCount(); ++c) {
            const QRectF cell(x, 0, widths_[static_cast<std::size_t>(c)], height);
            const QColor fill = row < 0 ? QColor(233, 233, 233) : MarkColor(table_.MarkAt(row, c));
            if (fill.isValid()) painter_.fillRect(cell, fill);
            painter_.setPen(QPen(QColor(128, 128, 128), 0.5));
            painter_.drawRect(cell);
            painter_.setPen(Qt::black);
            painter_.setFont(row < 0 ? Face("Liberation Sans", kTextSize, true) : ColumnFont(c));
            const bool left = row >= 0 && IsCodeColumn(table_.KindOf(c));
            painter_.drawText(cell.adjusted(kPadding, 0, -kPadding, 0),
                              (left ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter,
                              Text(row < 0 ? table_.Headers()[static_cast<std::size_t>(c)] : table_.ShownText(row, c)));
            x += cell.width();
        }
        painter_.restore();
        y_ += rowHeight_;
    }

    TraceTable table_;
    QPagedPaintDevice& device_;
    QPainter painter_;
    QSizeF page_;
    std::vector<qreal> widths_;
    qreal scale_ = 1;
    qreal rowHeight_ = 0;
    qreal y_ = 0;
    int pages_ = 0;
};

std::string ExportText(const Trace& trace, TraceFormat format) {
    std::ostringstream out;
    if (format == TraceFormat::Csv) {
        WriteTraceCsv(trace, out);
    } else {
        WriteTraceHtml(trace, out);
    }
    return out.str();
}

}  // namespace

void UseTracePageLayout(QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                     QPageLayout::Millimeter));
}

int PaintTraceTable(const Trace& trace, QPagedPaintDevice& device) { return PagePainter(trace, device).Paint(); }

std::optional<TraceFormat> TraceFormatOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv")) return TraceFormat::Csv;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) return TraceFormat::Html;
    if (suffix == QLatin1String("pdf")) return TraceFormat::Pdf;
    return std::nullopt;
}

std::optional<QString> WriteTraceFile(const Trace& trace, const QString& path) {
    const auto format = TraceFormatOf(path);
    if (!format) return QStringLiteral("unknown format: the name must end in .csv, .html or .pdf");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (*format == TraceFormat::Pdf) {
        QPdfWriter pdf(&file);
        pdf.setTitle(Text(std::string(kTraceTitle)));
        pdf.setCreator(QStringLiteral("array-demo"));
        UseTracePageLayout(pdf);
        if (PaintTraceTable(trace, pdf) == 0) {
            file.cancelWriting();
            return QStringLiteral("the PDF could not be drawn");
        }
    } else {
        const std::string text = ExportText(trace, *format);
        if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
            return file.errorString();  // the temporary file is removed when file goes
    }
    if (!file.commit()) return file.errorString();
    return std::nullopt;
}
