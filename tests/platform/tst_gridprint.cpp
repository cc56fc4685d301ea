/*
 * Checks printing at three depths: the job built from a list or a grid, the pages such a job
 * produces, and the preview window around it. Job tests set a hook that receives the finished
 * PrintJob and compare its fields. Page tests build jobs with jobOfRows, print them through
 * printPdf into memory and compare the returned page count with the page objects found in the PDF.
 * Both the print hook and the modal hook stay set beyond the call that uses them, so cleanup
 * clears them after each test; the preview window test depends on the print hook being empty.
 */
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridprint.h"
#include "platform/ui/modal.h"
#include "tests/support/testshop.h"

#include <QBuffer>
#include <QHeaderView>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using testing::TestShop;

class TestGridPrint : public QObject
{
    Q_OBJECT
  private:
    // Builds a three-column job whose length depends on the row count and the footer only. Each
    // row holds 1.5, so the footer total follows from the count: 120 rows give 180.
    static grid::PrintJob jobOfRows(int rows, bool footer = false)
    {
        grid::PrintJob job;
        job.title = QStringLiteral("商品列表");
        job.dateText = QStringLiteral("查询时间:2026-03-01 至 2026-03-15");
        job.rightText = QStringLiteral("打印日期:2026-03-15");
        job.columns = QStringList{QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("金额")};
        job.alignments = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight};
        for (int r = 0; r < rows; ++r)
            job.rows << QStringList{QString::number(r + 1), QStringLiteral("商品%1").arg(r + 1), QStringLiteral("1.5")};
        if (footer)
            job.footer = QStringList{QStringLiteral("合计"), QString(), QString::number(rows * 1.5)};
        return job;
    }
    // Result of one print run from two independent sources: `reported` is what print returned, the
    // other two are read back from the PDF bytes.
    struct Printed {
        int reported;
        int pagesInFile;
        bool landscapePages;
    };
    // Prints into PDF in memory; the file's own page objects are counted.
    static Printed printPdf(const grid::PrintJob &job)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        Printed out{};
        {
            // The inner block destroys the writer before the buffer is read, so the document is
            // complete when its pages are counted.
            QPdfWriter pdf(&buffer);
            pdf.setResolution(300);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            // The writer goes straight to print, so its page layout must be set here;
            // printerIntoPdfFile leaves that step to setupPrinter.
            pdf.setPageOrientation(job.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            out.reported = grid::GridPrint::print(&pdf, job);
        }
        // Latin-1 maps each byte to one character, so the binary parts of the PDF cannot upset the
        // search.
        const QString text = QString::fromLatin1(buffer.data());
        // The lookahead leaves out "/Type /Pages", the node of the page tree; without it a
        // one-page file would count as two or more.
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
        out.pagesInFile = int(text.count(page));
        static const QRegularExpression box(
            QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"));
        // Looks at the first page box only. A box of 842 by 595 is landscape; a file without a
        // matching box counts as portrait.
        const auto m = box.match(text);
        out.landscapePages = m.hasMatch() && m.captured(1).toDouble() > m.captured(2).toDouble();
        return out;
    }

  private Q_SLOTS:
    // Qt Test runs this after every test function and data row, also after a failed check. The
    // hooks capture locals of the test by reference, so none may outlive it.
    void cleanup()
    {
        grid::GridPrint::setHook({});
        ui::setModalHook({});
    }

    // A list that loads its rows in batches must be read to its end before the job is made,
    // whatever part of it was loaded at the time of the call.
    void previewHandsTheWholeListToTheHook()
    {
        TestShop shop;
        // Ids are padded with zeros so that ORDER BY on text gives the numeric order ("0002"
        // before "0010"). The first row is 0001 with 0.5, the last 0700 with 350.
        shop.db().execScript(
            QStringLiteral("CREATE TABLE g (id TEXT, mc TEXT, je REAL);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 700) "
                           "INSERT INTO g SELECT printf('%04d', i), '商品' || i, i * 0.5 FROM n;"));
        db::Query q(shop.db(), QStringLiteral("SELECT id, mc, je FROM g ORDER BY id"));
        q.open();
        db::RowsModel model(&q);
        model.setTitle(QStringLiteral("id"), QStringLiteral("编号"));
        model.setTitle(QStringLiteral("mc"), QStringLiteral("名称"));
        model.setTitle(QStringLiteral("je"), QStringLiteral("金额"));
        // Shows that the model holds only part of the list at this point; if it had everything
        // already, the check for 700 rows below would prove nothing.
        QVERIFY(model.rowCount() < 700);

        QVector<grid::PrintJob> jobs;
        grid::GridPrint::setHook([&](const grid::PrintJob &job) { jobs << job; });
        int windows = 0;
        ui::setModalHook([&](QDialog *) { ++windows; });
        grid::GridPrint::preview(nullptr, &model, QStringLiteral("会员信息表"), QStringLiteral("日期:2026-03"), true);
        // With a print hook set, preview must stop at the job and open no dialog.
        QCOMPARE(windows, 0);
        QCOMPARE(jobs.size(), 1);
        const grid::PrintJob &job = jobs.first();
        QCOMPARE(job.title, QStringLiteral("会员信息表"));
        QCOMPARE(job.dateText, QStringLiteral("日期:2026-03"));
        QCOMPARE(job.rightText, QStringLiteral("打印日期:2026-03-15")); // the shop's clock
        // The job carries the page fields unfilled; pageText is what replaces them with numbers.
        QCOMPARE(job.pageFooter, QStringLiteral("第 &[Page] / &[Pages] 页"));
        QVERIFY(job.landscape);
        QVERIFY(!job.direct);
        QCOMPARE(job.columns, (QStringList{QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("金额")}));
        QCOMPARE(job.rows.size(), 700); // every row, not only those fetched
        QCOMPARE(job.rows[0], (QStringList{QStringLiteral("0001"), QStringLiteral("商品1"), QStringLiteral("0.5")}));
        QCOMPARE(job.rows[699][2], QStringLiteral("350"));
        // Masked, because an alignment may also carry a vertical flag such as AlignVCenter.
        // value(2) gives a default instead of failing when the list is too short.
        QCOMPARE(job.alignments.value(2) & Qt::AlignRight, Qt::AlignRight);
        QVERIFY(job.footer.isEmpty());

        grid::GridPrint::printDirect(nullptr, job);
        // Direct printing passes through the same hook, and only the flag tells it from a preview.
        QCOMPARE(jobs.size(), 2);
        QVERIFY(jobs[1].direct);
    }

    // A grid prints as it is seen: hidden columns left out, moved columns at their visual place,
    // rows in sorted order. Footer cells must follow their columns.
    void gridJobTakesShownColumnsOrderAndFooter()
    {
        grid::DataGrid grid;
        auto *m = new QStandardItemModel(0, 4, &grid);
        m->setHorizontalHeaderLabels(
            {QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("仓库"), QStringLiteral("金额")});
        // Ids run 3, 2, 1 while amounts run 0.5, 1.5, 2.5. Sorting by id therefore reverses the
        // rows: the first one printed is id 1 with 2.5 and 名2, and the sum is 4.5.
        for (int r = 0; r < 3; ++r) {
            auto *amount = new QStandardItem;
            amount->setData(r + 0.5, Qt::EditRole);
            m->appendRow({new QStandardItem(QString::number(3 - r)), new QStandardItem(QStringLiteral("名%1").arg(r)),
                          new QStandardItem(QStringLiteral("总仓")), amount});
        }
        grid.setModel(m);
        grid.setSortable(true);
        grid.setFooter(QStringLiteral("金额"), grid::Footer::Sum);
        grid.setFooter(0, grid::Footer::Text, QStringLiteral("合计"));
        grid.view()->setColumnHidden(2, true);              // hidden for the printout
        // Both numbers are visual positions. The hidden column keeps its position, so 3 is still
        // 金额, and the order becomes 编号, 金额, 名称, 仓库.
        grid.view()->horizontalHeader()->moveSection(3, 1); // 金额 shown second
        // No sort is called for; setting the indicator on a sortable grid has to reorder the rows
        // by itself.
        grid.view()->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);

        grid::PrintJob job;
        grid::GridPrint::setHook([&](const grid::PrintJob &j) { job = j; });
        grid::GridPrint::preview(nullptr, &grid, QStringLiteral("库存查询"), QStringLiteral("查询仓库: 总仓 "));
        QCOMPARE(job.columns, (QStringList{QStringLiteral("编号"), QStringLiteral("金额"), QStringLiteral("名称")}));
        QCOMPARE(job.rows.size(), 3);
        // In the shown (sorted) order.
        QCOMPARE(job.rows[0], (QStringList{QStringLiteral("1"), QStringLiteral("2.5"), QStringLiteral("名2")}));
        // The last cell is empty because 名称 was given no footer.
        QCOMPARE(job.footer, (QStringList{QStringLiteral("合计"), QStringLiteral("4.5"), QString()}));
        QVERIFY(!job.landscape);
    }

    void pageText_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("page of pages") << "第 &[Page] / &[Pages] 页"
                                       << "第 2 / 5 页";
        // Line feed and carriage return stand in the reverse of the usual order and must still
        // give one line break, not two.
        QTest::newRow("line feed then carriage return") << "联系电话：123\n\r联系地址：街1号"
                                                        << "联系电话：123\n联系地址：街1号";
        QTest::newRow("no fields") << "报表"
                                   << "报表";
    }
    void pageText()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(grid::GridPrint::pageText(pattern, 2, 5), expected);
    }

    // The number of rows on a page depends on the fonts of the machine, so it is measured first
    // and the later checks are stated relative to it.
    void pagesFollowTheRows()
    {
        // An empty list still prints one page with its titles.
        Printed empty = printPdf(jobOfRows(0));
        QCOMPARE(empty.reported, 1);
        QCOMPARE(empty.pagesInFile, 1);

        // Find how many rows fill one portrait page.
        int perPage = 0;
        // Grows the list by one row at a time. The first list that needs a second page has rows +
        // 1 rows, so `rows` is the fullest single page. If none does, perPage stays 0 and the next
        // check fails.
        for (int rows = 20; rows < 200; ++rows) {
            if (printPdf(jobOfRows(rows + 1)).reported == 2) {
                perPage = rows;
                break;
            }
        }
        // Strictly more than 20: a result of 20 would mean the search ended at its first step, and
        // the true limit could be lower.
        QVERIFY2(perPage > 20, "a page holds a sensible number of rows");
        QCOMPARE(printPdf(jobOfRows(perPage)).pagesInFile, 1);
        QCOMPARE(printPdf(jobOfRows(perPage + 1)).pagesInFile, 2);
        // The footer row takes a row of its own.
        QCOMPARE(printPdf(jobOfRows(perPage - 1, true)).reported, 1);
        // perPage rows and the footer make perPage + 1 lines, one too many for a page.
        QCOMPARE(printPdf(jobOfRows(perPage, true)).reported, 2);

        // Many rows: the count reported is the count printed.
        const Printed many = printPdf(jobOfRows(10 * perPage + 3, true));
        // The rows and the footer make ten full pages and four lines more. With 40 lines to a page
        // that is 404 lines, so 11 pages.
        QCOMPARE(many.reported, 11);
        QCOMPARE(many.pagesInFile, 11);
        QVERIFY(!many.landscapePages);

        // Landscape pages hold fewer rows.
        grid::PrintJob wide = jobOfRows(10 * perPage + 3, true);
        wide.landscape = true;
        const Printed across = printPdf(wide);
        QVERIFY(across.landscapePages);
        QVERIFY(across.reported > many.reported);
        QCOMPARE(across.pagesInFile, across.reported);
    }

    void bandRowTakesARowOfEveryPage()
    {
        int perPage = 0;
        for (int rows = 20; rows < 200 && perPage == 0; ++rows)
            if (printPdf(jobOfRows(rows + 1)).reported == 2)
                perPage = rows;
        QVERIFY(perPage > 20);
        grid::PrintJob banded = jobOfRows(perPage);
        // The job has columns 0 to 2, so this band lies within the table.
        banded.bands = {{1, 2, QStringLiteral("商品进货统计")}};
        // The band row stands above the titles on each page, so one row moves on.
        QCOMPARE(printPdf(banded).reported, 2);
        // One row less makes room for the band row, and everything is back on a single page.
        banded.rows.removeLast();
        QCOMPARE(printPdf(banded).reported, 1);
        // Bands outside the columns are skipped, not drawn past the table.
        banded.bands << grid::PrintBand{2, 7, QStringLiteral("越界")};
        // The skipped band takes no line either: perPage - 1 rows still fit under the one band
        // row.
        QCOMPARE(printPdf(banded).pagesInFile, 1);
    }

    // previewChart turns the widget into a picture and drops the table part of the job. The job
    // goes in with 500 rows and a footer and comes out with neither, while title and orientation
    // stay.
    void chartPrintsAsOnePicturePage()
    {
        QWidget chart;
        chart.resize(300, 200);
        chart.setStyleSheet(QStringLiteral("background: red"));
        grid::PrintJob seen;
        grid::GridPrint::setHook([&](const grid::PrintJob &job) { seen = job; });
        grid::PrintJob job = jobOfRows(500, true);
        job.landscape = true;
        grid::GridPrint::previewChart(nullptr, &chart, job);
        QVERIFY(!seen.picture.isNull());
        QVERIFY(seen.rows.isEmpty() && seen.columns.isEmpty() && seen.footer.isEmpty());
        QCOMPARE(seen.title, job.title);
        QVERIFY(seen.landscape);
        // Drawn larger than shown, at the widget's proportions.
        QVERIFY(seen.picture.width() >= 2 * 300);
        // Prints the job the hook saw, not the one passed in: 500 rows would fill many pages, the
        // picture takes one.
        const Printed printed = printPdf(seen);
        QCOMPARE(printed.reported, 1);
        QCOMPARE(printed.pagesInFile, 1);
        QVERIFY(printed.landscapePages);
    }

    void printerIntoPdfFile()
    {
        QTemporaryDir dir;
        grid::PrintJob job = jobOfRows(120, true);
        job.landscape = true;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("list.pdf")));
        // Comes before print, because the page layout has to be in place when painting starts.
        grid::GridPrint::setupPrinter(printer, job);
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
        const int pages = grid::GridPrint::print(&printer, job);
        // 121 lines need more than one page; how many exactly depends on the fonts, so the file is
        // compared with the returned count.
        QVERIFY(pages >= 2);
        QFile file(dir.filePath(QStringLiteral("list.pdf")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray pdf = file.readAll();
        QVERIFY(pdf.startsWith("%PDF"));
        QCOMPARE(int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)")))), pages);
    }

    // No print hook is set here, so preview goes on to the window, and the modal hook is handed
    // the dialog.
    void previewOpensAPrintPreviewWindow()
    {
        QStandardItemModel model(2, 2);
        model.setHorizontalHeaderLabels({QStringLiteral("名称"), QStringLiteral("金额")});
        QString title;
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        int windows = 0;
        ui::setModalHook([&](QDialog *w) {
            auto *preview = qobject_cast<QPrintPreviewDialog *>(w);
            // A failed check in here leaves only the lambda. `windows` then stays 0, and the
            // comparison after the call fails as well.
            QVERIFY(preview);
            ++windows;
            // Title and orientation are copied out now, since the dialog belongs to preview and
            // may be gone once that returns.
            title = preview->windowTitle();
            orientation = preview->printer()->pageLayout().orientation();
        });
        grid::GridPrint::preview(nullptr, &model, QStringLiteral("按日销售营业分析"), QStringLiteral("统计时间:"),
                                 true);
        QCOMPARE(windows, 1);
        QCOMPARE(title, QStringLiteral("按日销售营业分析"));
        QCOMPARE(orientation, QPageLayout::Landscape);
    }
};

// Widgets and dialogs need the QApplication that this macro creates.
QTEST_MAIN(TestGridPrint)
#include "tst_gridprint.moc"
