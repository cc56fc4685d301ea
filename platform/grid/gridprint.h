#pragma once
#include <QImage>
#include <QList>
#include <QStringList>
#include <QVector>
#include <functional>

class QAbstractItemModel;
class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace grid
{

class DataGrid;

// A title over a run of columns, printed as a row above the column titles.
struct PrintBand {
    int first = 0; // first column under it (in the job's columns)
    int last = 0;  // last column under it
    QString title;
};

// One printout of a list: the page header and footer texts and the table itself.
struct PrintJob {
    QString title;     // centre of the page header, in the font "黑体"
    QString dateText;  // left of the page header: the date or period shown
    QString rightText; // right of the page header; jobFor() sets "打印日期:" + today
    int titlePointSize = 15;
    // Page footer; "&[Page]" and "&[Pages]" stand for the page number and the page count.
    QString pageFooter = QStringLiteral("第 &[Page] / &[Pages] 页"); // centre
    QString pageFooterLeft;
    QString pageFooterRight;
    bool landscape = false;
    bool direct = false; // set by printDirect()

    QStringList columns;             // column titles
    QList<Qt::Alignment> alignments; // per column (numbers right)
    QVector<QStringList> rows;       // cell texts as shown, every row
    QStringList footer;              // footer row under the table (sums); empty = none
    QVector<PrintBand> bands;        // a row of titles over runs of columns; empty = none

    // A picture (a chart) printed on one page in place of the table, scaled to the page
    // between header and footer.
    QImage picture;
};

// Print preview of a list. preview() lays the rows out on pages with the column titles
// repeated on every page and shows them in a print preview window.
class GridPrint
{
  public:
    // The shown list: every row of the model, with the date or period on the left of the
    // page header and "打印日期:" + today on the right.
    static void preview(QWidget *parent, QAbstractItemModel *model, const QString &title, const QString &dateText,
                        bool landscape = false);
    // The same for a DataGrid: its shown columns in their order and its footer row.
    static void preview(QWidget *parent, DataGrid *grid, const QString &title, const QString &dateText,
                        bool landscape = false);
    // A chart as it is shown, one page with the header and footer texts of `job`.
    static void previewChart(QWidget *parent, QWidget *chartView, PrintJob job);
    // A job prepared by the caller (header and footer texts of its own).
    static void preview(QWidget *parent, const PrintJob &job);
    // Straight to the default printer, no preview; the preview when there is no default printer.
    static void printDirect(QWidget *parent, const PrintJob &job);

    // The table part of a job: column titles, alignments, every row (fetching all rows),
    // the footer row; rightText = "打印日期:" + today.
    static PrintJob jobFor(QAbstractItemModel *model);
    static PrintJob jobFor(DataGrid *grid);
    // Today in the short date form of the printouts.
    static QString today();
    // A page footer text with "&[Page]" and "&[Pages]" filled in.
    static QString pageText(const QString &pattern, int page, int pages);

    // Page size and orientation for a job (A4).
    static void setupPrinter(QPrinter &printer, const PrintJob &job);
    // Lays the job out on the device's pages and paints them; returns the page count.
    static int print(QPagedPaintDevice *device, const PrintJob &job);

    // Test hook: while set, preview() and printDirect() hand the job to the hook instead of
    // showing or printing it.
    using Hook = std::function<void(const PrintJob &)>;
    static void setHook(Hook hook);
};

} // namespace grid
