/*
 * Copies a list's texts into a PrintJob and paints that job page by page on a paged device. The
 * jobFor() functions fetch the remaining rows and read the model; print() needs only the job, so a
 * preview can repaint without going back to the model. preview() and printDirect() set up the
 * printer before print() measures it, as the whole layout is worked out in the device's own
 * pixels. A hook, when set, takes the job in place of both dialog and printer. A job with a
 * picture becomes a single page without a table.
 */
#include "platform/grid/gridprint.h"
#include "platform/grid/datagrid.h"
#include "platform/sys/clock.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTableView>
#include <cmath>

namespace grid
{

namespace
{

GridPrint::Hook &hook()
{
    static GridPrint::Hook h;
    return h;
}

QString cellText(const QAbstractItemModel *model, int row, int column)
{
    QString text = model->index(row, column).data(Qt::DisplayRole).toString();
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

// The first row answers for the whole column, and an empty list goes left. Only the horizontal
// part of the model's alignment is kept, as drawRow() adds its own vertical centring, which a
// value such as AlignTop would clash with.
Qt::Alignment alignmentOf(const QAbstractItemModel *model, int column)
{
    if (model->rowCount() == 0)
        return Qt::AlignLeft;
    const QVariant v = model->index(0, column).data(Qt::TextAlignmentRole);
    if (v.isValid())
        return Qt::Alignment(v.toInt()) & Qt::AlignHorizontal_Mask;
    const int type = model->index(0, column).data(Qt::EditRole).typeId();
    return type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int ? Qt::AlignRight
                                                                                              : Qt::AlignLeft;
}

QFont makeFont(const QStringList &families, qreal points, bool bold = false)
{
    QFont f;
    f.setFamilies(families);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace

QString GridPrint::pageText(const QString &text, int page, int pages)
{
    QString pattern = text;
    // Two-character breaks go first; replacing a lone CR before them would turn CR LF into two
    // breaks.
    pattern.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1String("\n\r"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The closing bracket keeps the two marks apart, so "&[Page]" does not match the start of
    // "&[Pages]". "&[Page]/&[Pages]" on page 2 of 5 gives "2/5".
    return pattern.replace(QLatin1String("&[Page]"), QString::number(page))
        .replace(QLatin1String("&[Pages]"), QString::number(pages));
}

void GridPrint::setHook(Hook h)
{
    hook() = std::move(h);
}

QString GridPrint::today()
{
    return sys::Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
}

PrintJob GridPrint::jobFor(QAbstractItemModel *model)
{
    PrintJob job;
    job.rightText = QStringLiteral("打印日期:") + today();
    if (!model)
        return job;
    fetchAllRows(model);
    const int columns = model->columnCount();
    for (int c = 0; c < columns; ++c) {
        job.columns << model->headerData(c, Qt::Horizontal).toString();
        job.alignments << alignmentOf(model, c);
    }
    const int rows = model->rowCount();
    job.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        cells.reserve(columns);
        for (int c = 0; c < columns; ++c)
            cells << cellText(model, r, c);
        job.rows << cells;
    }
    return job;
}

PrintJob GridPrint::jobFor(DataGrid *grid)
{
    PrintJob job;
    job.rightText = QStringLiteral("打印日期:") + today();
    QAbstractItemModel *model = grid->view()->model(); // as shown (sorted)
    if (!model)
        return job;
    fetchAllRows(model);
    // Refreshed after the fetch and before footerText() is read below, so that the printed sums
    // belong to the rows being copied.
    grid->refreshFooter();
    // The shown columns in their shown order.
    const QHeaderView *header = grid->view()->horizontalHeader();
    // From here on the job's lists go by position in `shown`, not by model column: with view order
    // 2, 0 and column 1 hidden, job.columns[0], cell 0 of each row and job.footer[0] come from
    // model column 2.
    QVector<int> shown;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && !header->isSectionHidden(logical))
            shown << logical;
    }
    for (int c : shown) {
        job.columns << model->headerData(c, Qt::Horizontal).toString();
        job.alignments << alignmentOf(model, c);
    }
    const int rows = model->rowCount();
    job.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        for (int c : shown)
            cells << cellText(model, r, c);
        job.rows << cells;
    }
    if (grid->hasFooter())
        for (int c : shown)
            job.footer << grid->footerText(c);
    return job;
}

void GridPrint::setupPrinter(QPrinter &printer, const PrintJob &job)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(job.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    printer.setDocName(job.title);
}

// Returns the number of pages, or 0 when painting cannot start, which printDirect() reports as a
// failure. An empty list still counts as one page, so 0 has no second meaning.
int GridPrint::print(QPagedPaintDevice *device, const PrintJob &job)
{
    QPainter p;
    if (!p.begin(device))
        return 0;
    const QRectF area(0, 0, device->width(), device->height());
    // Device pixels per millimetre: 300 dpi gives 300 / 25.4, about 11.8. Gaps built on it keep
    // their size on paper at any resolution, and the font metrics below are taken for the device
    // for the same reason.
    const qreal mm = device->logicalDpiX() / 25.4;

    const QStringList heiti = {QStringLiteral("黑体"), QStringLiteral("Noto Sans CJK SC")};
    const QStringList songti = {QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC")};
    const QFont titleFont = makeFont(heiti, job.titlePointSize > 0 ? job.titlePointSize : 15, true);
    const QFont headFont = makeFont(heiti, 10);
    const QFont bodyFont = makeFont(songti, 9);
    const QFont boldFont = makeFont(songti, 9, true);
    const QFontMetricsF titleFm(titleFont, device), headFm(headFont, device), bodyFm(bodyFont, device),
        boldFm(boldFont, device);

    // Vertical layout of a page.
    const qreal titleH = job.title.isEmpty() ? 0 : titleFm.height() * 1.4;
    const qreal headH = job.dateText.isEmpty() && job.rightText.isEmpty() ? 0 : headFm.height() * 1.5;
    const qreal rowH = bodyFm.height() * 1.45;
    const qreal gap = 2 * mm;
    // The footer text with the most lines sets the height for the whole job. Page 1 of 1 will do
    // for counting, as the numbers filled in add no line breaks. Three lines give 3.6 line
    // heights.
    int footLines = 1;
    for (const QString &t : {job.pageFooter, job.pageFooterLeft, job.pageFooterRight})
        footLines = qMax(footLines, int(pageText(t, 1, 1).count(QLatin1Char('\n'))) + 1);
    const qreal footH = headFm.height() * (footLines + 0.6);
    const qreal tableTop = titleH + headH + gap;
    const qreal tableBottom = area.height() - footH - gap;
    const bool hasBands = !job.bands.isEmpty() && !job.columns.isEmpty();
    const int titleRows = hasBands ? 2 : 1;
    // Rows that fit below the titles: 1000 pixels of table, rows of 40 and one title row give
    // floor(960 / 40) = 24, and 23 with a band row. At least 1, since the page count is divided by
    // it.
    const int perPage = qMax(1, int(std::floor((tableBottom - tableTop - titleRows * rowH) / rowH)));
    const bool hasFooterRow = !job.footer.isEmpty();
    const int items = int(job.rows.size()) + (hasFooterRow ? 1 : 0);
    const bool picture = !job.picture.isNull();
    // The footer row counts as an item and the division rounds up: 48 rows and a footer at 24 per
    // page are 49 items, (49 + 23) / 24 = 3 pages, the last holding the footer row alone.
    const int pages = picture ? 1 : qMax(1, (items + perPage - 1) / perPage);

    // Column widths from the texts (a sample of the rows is enough), fitted to the page.
    const int columns = int(job.columns.size());
    const qreal pad = bodyFm.height() * 0.35;
    QVector<qreal> widths(columns);
    const int sample = qMin(int(job.rows.size()), 2000);
    for (int c = 0; c < columns; ++c) {
        // A band's title widens a column only when the band covers that column alone; the title of
        // a wider band is cut to fit instead. value() gives an empty text where a row or the
        // footer is shorter than the columns.
        qreal w = boldFm.horizontalAdvance(job.columns[c]);
        for (const PrintBand &b : job.bands)
            if (b.first == c && b.last == c)
                w = qMax(w, boldFm.horizontalAdvance(b.title));
        for (int r = 0; r < sample; ++r)
            w = qMax(w, bodyFm.horizontalAdvance(job.rows[r].value(c)));
        if (hasFooterRow)
            w = qMax(w, boldFm.horizontalAdvance(job.footer.value(c)));
        // No column asks for more than 45% of the page, so one long text does not squeeze the
        // others; drawRow() cuts such a text with an ellipsis.
        widths[c] = qMin(w + 2 * pad + mm, area.width() * 0.45); // 1 mm slack against rounding
    }
    qreal total = 0;
    for (qreal w : widths)
        total += w;
    // Columns shrink in proportion but are not stretched: 500, 400 and 300 on a page 1000 wide are
    // scaled by 0.833 to about 417, 333 and 250. A narrower table keeps its widths and is centred.
    if (total > area.width()) {
        const qreal scale = area.width() / total;
        for (qreal &w : widths)
            w *= scale;
        total = area.width();
    }
    const qreal left = (area.width() - total) / 2;

    const QPen linePen(QColor(0x60, 0x60, 0x60), qMax(1.0, 0.2 * mm));
    auto drawRow = [&](qreal y, const QStringList &cells, const QFont &font, bool titles, const QColor &fill) {
        const QFontMetricsF fm(font, device);
        qreal x = left;
        p.setFont(font);
        for (int c = 0; c < columns; ++c) {
            const QRectF cell(x, y, widths[c], rowH);
            // The fill goes down before the border, which it would otherwise cover. An invalid
            // colour means no fill.
            if (fill.isValid())
                p.fillRect(cell, fill);
            p.setPen(linePen);
            p.drawRect(cell);
            const QRectF inner = cell.adjusted(pad, 0, -pad, 0);
            const Qt::Alignment align = titles ? Qt::AlignHCenter : job.alignments.value(c, Qt::AlignLeft);
            p.setPen(Qt::black);
            p.drawText(inner, int(align | Qt::AlignVCenter),
                       fm.elidedText(cells.value(c), Qt::ElideRight, inner.width()));
            x += widths[c];
        }
    };

    int item = 0;
    for (int page = 1; page <= pages; ++page) {
        // begin() has already opened the first page, so newPage() comes only before the later
        // ones.
        if (page > 1)
            device->newPage();
        // Page header.
        p.setPen(Qt::black);
        if (titleH > 0) {
            p.setFont(titleFont);
            p.drawText(QRectF(0, 0, area.width(), titleH), Qt::AlignCenter, job.title);
        }
        if (headH > 0) {
            p.setFont(headFont);
            const QRectF band(0, titleH, area.width(), headH);
            p.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, job.dateText);
            p.drawText(band, Qt::AlignRight | Qt::AlignVCenter, job.rightText);
        }
        if (picture) {
            // The chart, as large as the body allows, keeping its proportions.
            const QRectF body(0, tableTop, area.width(), tableBottom - tableTop);
            // A 1000 x 500 picture in a body of 2000 x 3000 grows to 2000 x 1000; it sits at the
            // top, centred sideways.
            const QSizeF size = QSizeF(job.picture.size()).scaled(body.size(), Qt::KeepAspectRatio);
            const QRectF target(body.x() + (body.width() - size.width()) / 2, body.y(), size.width(), size.height());
            p.drawImage(target, job.picture);
        }
        // Table: band titles, titles, this page's rows, the footer row after the last row.
        qreal y = tableTop;
        if (hasBands && !picture) {
            p.setFont(boldFont);
            qreal x = left;
            // One entry more than there are columns, for the last right edge: widths 100, 50 and
            // 80 starting at 10 give 10, 110, 160, 240, and a band over columns 1 to 2 runs from
            // 110 to 240.
            QVector<qreal> starts(columns + 1);
            for (int c = 0; c < columns; ++c) {
                starts[c] = x;
                x += widths[c];
            }
            starts[columns] = x;
            // Columns under no band keep an empty cell of their own.
            for (int c = 0; c < columns; ++c) {
                bool covered = false;
                for (const PrintBand &b : job.bands)
                    covered = covered || (c >= b.first && c <= b.last);
                if (!covered) {
                    p.setPen(linePen);
                    p.fillRect(QRectF(starts[c], y, widths[c], rowH), QColor(0xe8, 0xec, 0xf0));
                    p.drawRect(QRectF(starts[c], y, widths[c], rowH));
                }
            }
            for (const PrintBand &b : job.bands) {
                if (b.first < 0 || b.last >= columns || b.first > b.last)
                    continue;
                const QRectF cell(starts[b.first], y, starts[b.last + 1] - starts[b.first], rowH);
                p.fillRect(cell, QColor(0xe8, 0xec, 0xf0));
                p.setPen(linePen);
                p.drawRect(cell);
                p.setPen(Qt::black);
                p.drawText(cell.adjusted(pad, 0, -pad, 0), int(Qt::AlignCenter),
                           boldFm.elidedText(b.title, Qt::ElideRight, cell.width() - 2 * pad));
            }
            y += rowH;
        }
        if (columns > 0 && !picture) {
            drawRow(y, job.columns, boldFont, true, QColor(0xe8, 0xec, 0xf0));
            y += rowH;
            for (int n = 0; n < perPage && item < items; ++n, ++item, y += rowH) {
                if (item < job.rows.size())
                    drawRow(y, job.rows[item], bodyFont, false, QColor());
                else
                    drawRow(y, job.footer, boldFont, false, QColor(0xf4, 0xf6, 0xf8));
            }
        }
        // Page footer.
        p.setFont(headFont);
        p.setPen(Qt::black);
        const QRectF foot(0, area.height() - footH, area.width(), footH);
        p.drawText(foot, Qt::AlignHCenter | Qt::AlignBottom, pageText(job.pageFooter, page, pages));
        p.drawText(foot, Qt::AlignLeft | Qt::AlignBottom, pageText(job.pageFooterLeft, page, pages));
        p.drawText(foot, Qt::AlignRight | Qt::AlignBottom, pageText(job.pageFooterRight, page, pages));
    }
    p.end();
    return pages;
}

void GridPrint::preview(QWidget *parent, const PrintJob &job)
{
    if (hook()) {
        Hook h = hook();
        h(job);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    setupPrinter(printer, job);
    auto *dialog = new QPrintPreviewDialog(&printer, parent);
    dialog->setWindowTitle(job.title.isEmpty() ? QStringLiteral("打印预览") : job.title);
    dialog->resize(1000, 720);
    // The signal comes each time the preview needs its pages, for instance after a change of
    // orientation, so the lambda keeps its own copy of the job and print() lays it out anew for
    // the printer it is given.
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [job](QPrinter *target) { print(target, job); });
    // The dialog holds a pointer to the local printer above, so it must not paint any more once
    // this call has returned.
    ui::showModal(dialog);
}

void GridPrint::previewChart(QWidget *parent, QWidget *chartView, PrintJob job)
{
    // Drawn at twice its shown size, so the printout is not a blurred screen copy.
    const QSize shown = chartView->size().expandedTo(QSize(320, 200));
    // Width and height each have their own minimum: a view of 500 x 150 becomes 500 x 200, and the
    // image 1000 x 400.
    if (chartView->size() != shown)
        chartView->resize(shown);
    QImage image(shown * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(2, 2);
        chartView->render(&painter);
    }
    job.picture = image;
    job.columns.clear();
    job.rows.clear();
    job.footer.clear();
    job.bands.clear();
    preview(parent, job);
}

void GridPrint::printDirect(QWidget *parent, const PrintJob &job)
{
    if (hook()) {
        PrintJob copy = job;
        // Tells the hook which way the job came, as preview() hands jobs to the same hook without
        // setting the flag.
        copy.direct = true;
        Hook h = hook();
        h(copy);
        return;
    }
    if (QPrinterInfo::defaultPrinter().isNull()) {
        // No default printer to go to: the preview, from which another one can be chosen.
        preview(parent, job);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!printer.isValid()) {
        ui::error(parent, QStringLiteral("没有可用的打印机。"));
        return;
    }
    setupPrinter(printer, job);
    if (print(&printer, job) == 0)
        ui::error(parent, QStringLiteral("打印失败。"));
}

void GridPrint::preview(QWidget *parent, QAbstractItemModel *model, const QString &title, const QString &dateText,
                        bool landscape)
{
    PrintJob job = jobFor(model);
    job.title = title;
    job.dateText = dateText;
    job.landscape = landscape;
    preview(parent, job);
}

// Prints what the view shows: its sort order, its visible columns and its footer row. The overload
// for a bare model takes the model's own order and columns, and has no footer row.
void GridPrint::preview(QWidget *parent, DataGrid *grid, const QString &title, const QString &dateText, bool landscape)
{
    PrintJob job = jobFor(grid);
    job.title = title;
    job.dateText = dateText;
    job.landscape = landscape;
    preview(parent, job);
}

} // namespace grid
