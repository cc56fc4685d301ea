/*
 * Runs the grid export code end to end: most tests build a small model in memory, save it into a
 * fresh temporary folder and compare the bytes that come back with literal text. The save tests
 * share one three-column model builder and a raw file reader, while the lazy-list test feeds rows
 * from a database query instead. Choosing a format, completing a file name and asking for a target
 * are tested on strings alone. Tests with a matching data function run once per row of it. The
 * path hook is the one piece of state that outlives a test, so it is reset after every run.
 */
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/gridexport.h"
#include "tests/support/testshop.h"

#include <QFile>
#include <QProcess>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using grid::ExportFormat;
using testing::TestShop;

// QTest::addColumn and QFETCH carry values in a QVariant, so the enum must be a known metatype.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(grid::ExportFormat)

class TestGridExport : public QObject
{
    Q_OBJECT
  private:
    // Titles "名称", "编码", "金额"; one row per text, the amount a raw number.
    static std::unique_ptr<QStandardItemModel> list(const QStringList &names, const QVariantList &amounts = {})
    {
        auto m = std::make_unique<QStandardItemModel>(0, 3);
        m->setHorizontalHeaderLabels({QStringLiteral("名称"), QStringLiteral("编码"), QStringLiteral("金额")});
        for (int r = 0; r < names.size(); ++r) {
            auto *amount = new QStandardItem;
            // A row beyond the end of amounts gets 12.5. The value is set as a QVariant because
            // the item constructor taking a string would turn the number into text, and the
            // exporters could not tell the two apart.
            amount->setData(amounts.value(r, 12.5), Qt::EditRole);
            // The model takes ownership of the three items, so they are freed with it.
            m->appendRow({new QStandardItem(names[r]), new QStandardItem(QStringLiteral("000123")), amount});
        }
        return m;
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened reads as empty, which makes the caller's comparison fail
        // instead of stopping the run.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray unzipEntry(const QString &zip, const QString &entry)
    {
        QProcess p;
        // With -p the entry's content goes to standard output, so nothing is unpacked to disk. The
        // output is complete only after the wait.
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, entry});
        p.waitForFinished();
        return p.readAllStandardOutput();
    }

  private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also after a failure. A hook
    // may hold references to locals of the test that set it, so it must not survive that test.
    void cleanup() { grid::GridExport::setPathHook({}); }

    void csvQuoting_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "可乐"
                               << "可乐";
        QTest::newRow("comma") << "a,b"
                               << "\"a,b\"";
        // The inner quote is doubled and the whole field is wrapped: the four characters 12"屏
        // become seven.
        QTest::newRow("quote doubled") << "12\"屏"
                                       << "\"12\"\"屏\"";
        QTest::newRow("line feed") << "一\n二"
                                   << "\"一\n二\"";
        QTest::newRow("carriage return") << "一\r二"
                                         << "\"一\r二\"";
        // The separator is a comma, so a semicolon needs no quotes, and blanks at either end are
        // neither trimmed nor a reason to quote.
        QTest::newRow("semicolon and blanks kept") << " a; b "
                                                   << " a; b ";
        QTest::newRow("empty") << ""
                               << "";
    }
    void csvQuoting()
    {
        QFETCH(QString, cell);
        QFETCH(QString, field);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.csv"));
        auto m = list({cell});
        grid::GridExport::save(m.get(), path, ExportFormat::Csv);
        const QByteArray data = read(path);
        QVERIFY(data.startsWith("\xEF\xBB\xBF")); // so spreadsheet programs take it as UTF-8
        // Skips the three bytes of the mark and compares all the rest, so the CRLF after the last
        // row and the leading zeros of 000123 are checked too. An empty cell gives the row
        // ",000123,12.5".
        QCOMPARE(QString::fromUtf8(data.mid(3)),
                 QStringLiteral("名称,编码,金额\r\n") + field + QStringLiteral(",000123,12.5\r\n"));
    }

    void everyRowOfALazyListIsWritten()
    {
        TestShop shop;
        // The ids are padded to five digits so that sorting them as text gives numeric order and
        // 01500 comes last.
        shop.db().execScript(
            QStringLiteral("CREATE TABLE g (id TEXT, je REAL);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                           "INSERT INTO g SELECT printf('%05d', i), i * 0.5 FROM n;"));
        // The model is given a pointer to this query, so the query is declared first and destroyed
        // after it.
        db::Query q(shop.db(), QStringLiteral("SELECT id, je FROM g ORDER BY id"));
        q.open();
        db::RowsModel model(&q);
        model.setTitle(QStringLiteral("id"), QStringLiteral("编号"));
        // Guards the premise: if all rows were loaded already, the test would not show that saving
        // fetches the remaining ones.
        QVERIFY(model.rowCount() < 1500);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("goods.txt"));
        grid::GridExport::save(&model, path, ExportFormat::Txt);
        const QStringList lines = QString::fromUtf8(read(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // 1500 rows plus the header. Skipping empty parts drops the piece after the final line
        // end.
        QCOMPARE(lines.size(), 1501);
        // Only id was given a title, so the second heading falls back to the column name.
        QCOMPARE(lines.first(), QStringLiteral("编号\tje"));
        // 1500 * 0.5 is 750, written without a decimal part.
        QCOMPARE(lines.last(), QStringLiteral("01500\t750"));
    }

    void textFormatsEscape()
    {
        QTemporaryDir dir;
        // The first row holds the characters special to HTML, the second those special to RTF plus
        // a tab and a line feed. The same model goes through all three formats.
        auto m = list({QStringLiteral("<b>糖&茶</b> \"特\""), QStringLiteral("{a\\b}\t制表\n换行")}, {3.25, -1.0});

        const QString html = dir.filePath(QStringLiteral("list.htm"));
        grid::GridExport::save(m.get(), html, ExportFormat::Html);
        const QString page = QString::fromUtf8(read(html));
        QVERIFY(page.contains(QStringLiteral("charset=\"utf-8\"")));
        QVERIFY(page.contains(QStringLiteral("<th>名称</th><th>编码</th><th>金额</th>")));
        QVERIFY(page.contains(QStringLiteral("&lt;b&gt;糖&amp;茶&lt;/b&gt; &quot;特&quot;")));
        QVERIFY(!page.contains(QStringLiteral("<b>")));
        QVERIFY(page.contains(QStringLiteral("<td class=\"n\">3.25</td>")));

        const QString rtf = dir.filePath(QStringLiteral("list.rtf"));
        grid::GridExport::save(m.get(), rtf, ExportFormat::Rtf);
        const QByteArray doc = read(rtf);
        QVERIFY(doc.startsWith("{\\rtf1"));
        // The cast matters where char is signed: byte 0xE7 would count as -25 and pass the
        // comparison, while as uchar it is 231 and fails.
        for (char c : doc)
            QVERIFY2(uchar(c) < 0x80, "RTF is plain ASCII");
        // \uN takes a signed 16-bit number: 表 (U+8868) is -30616.
        QVERIFY(doc.contains("\\{a\\\\b\\}\\tab \\u21046?\\u-30616?\\line \\u25442?\\u-30644?"));
        // The headings take the same escape as the cells. Both codes lie below 32768, so they stay
        // positive.
        QVERIFY(doc.contains("\\u21517?\\u31216?")); // 名称
        // Braces balance once the escaped ones are left out.
        int depth = 0;
        for (int i = 0; i < doc.size(); ++i) {
            if (doc[i] == '\\') {
                ++i;
                continue;
            }
            depth += doc[i] == '{' ? 1 : doc[i] == '}' ? -1 : 0;
            // Checked at every step, because a total of zero alone would also accept "}{".
            QVERIFY(depth >= 0);
        }
        QCOMPARE(depth, 0);

        const QString txt = dir.filePath(QStringLiteral("list.txt"));
        grid::GridExport::save(m.get(), txt, ExportFormat::Txt);
        // Plain text has no escapes, so a tab or line feed inside a cell becomes a blank;
        // otherwise it would split the column or the row. Quotes and markup stay as they are, and
        // -1.0 is written as -1.
        QCOMPARE(QString::fromUtf8(read(txt)),
                 QStringLiteral("名称\t编码\t金额\n<b>糖&茶</b> \"特\"\t000123\t3.25\n{a\\b} 制表 换行\t000123\t-1\n"));
    }

    void spreadsheetKeepsTextsAndNumbers()
    {
        QTemporaryDir dir;
        auto m = list({QStringLiteral("可口可乐"), QStringLiteral("雪碧 & <汽水>")}, {12.5, 3});
        const QString path = dir.filePath(QStringLiteral("list.xlsx"));
        grid::GridExport::save(m.get(), path, ExportFormat::Xlsx);
        const QByteArray data = read(path);
        // A workbook is a zip archive, and these four bytes open its first entry.
        QVERIFY(data.startsWith("PK\x03\x04"));
        QVERIFY(data.size() > 1000);
        // A successful save must leave no file with this suffix beside the result.
        QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
        // Placed after the checks that need no outside program, so those still run where unzip is
        // absent.
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QSKIP("no unzip program to look inside the workbook");
        // Texts are kept in this shared table, while numbers stand directly in the sheet. Finding
        // 000123 here shows that it was stored as text and kept its zeros.
        const QString strings = QString::fromUtf8(unzipEntry(path, QStringLiteral("xl/sharedStrings.xml")));
        for (const QString &s : {QStringLiteral("名称"), QStringLiteral("金额"), QStringLiteral("可口可乐"),
                                 QStringLiteral("雪碧 &amp; &lt;汽水&gt;"), QStringLiteral("000123")})
            QVERIFY2(strings.contains(s), qPrintable(s));
        const QString sheet = QString::fromUtf8(unzipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")));
        QVERIFY(sheet.contains(QStringLiteral("<v>12.5</v>"))); // a number, not a text
        QVERIFY(sheet.contains(QStringLiteral("<v>3</v>")));
    }

    void unwritablePathIsReported_data()
    {
        QTest::addColumn<ExportFormat>("format");
        QTest::newRow("xlsx") << ExportFormat::Xlsx;
        QTest::newRow("csv") << ExportFormat::Csv;
        QTest::newRow("html") << ExportFormat::Html;
        QTest::newRow("rtf") << ExportFormat::Rtf;
        QTest::newRow("txt") << ExportFormat::Txt;
    }
    void unwritablePathIsReported()
    {
        QFETCH(ExportFormat, format);
        QTemporaryDir dir;
        auto m = list({QStringLiteral("a")});
        // A folder that does not exist, and a path that is a folder.
        const QString missing = dir.filePath(QStringLiteral("no/such/folder/list.out"));
        QVERIFY_THROWS_EXCEPTION(grid::ExportError, grid::GridExport::save(m.get(), missing, format));
        QVERIFY(!QFile::exists(missing));
        // Written out instead of using the macro because the message is examined as well: it must
        // name the path in the platform's own notation.
        try {
            grid::GridExport::save(m.get(), dir.path(), format);
            QFAIL("a folder was taken for a file");
        } catch (const grid::ExportError &e) {
            QVERIFY(e.message().contains(QDir::toNativeSeparators(dir.path())));
        }
        // Neither failed save may leave a file in the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    }

    void formatFromFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("path");
        QTest::addColumn<ExportFormat>("format");
        QTest::newRow("spreadsheet filter") << "Excel 表格文件 (*.xlsx *.xls)"
                                            << "/tmp/a" << ExportFormat::Xlsx;
        QTest::newRow("csv filter") << "CSV文件 (*.csv)"
                                    << "/tmp/a" << ExportFormat::Csv;
        QTest::newRow("html filter") << "Html 文件 (*.htm *.html)"
                                     << "/tmp/a" << ExportFormat::Html;
        QTest::newRow("rtf filter") << "rtf 文件 (*.rtf)"
                                    << "/tmp/a" << ExportFormat::Rtf;
        QTest::newRow("txt filter") << "txt 文件 (*.txt)"
                                    << "/tmp/a" << ExportFormat::Txt;
        // A known extension in the path beats the chosen filter, whatever its case.
        QTest::newRow("typed extension wins") << "Excel 表格文件 (*.xlsx *.xls)"
                                              << "/tmp/a.CSV" << ExportFormat::Csv;
        QTest::newRow("typed html") << "txt 文件 (*.txt)"
                                    << "/tmp/a.html" << ExportFormat::Html;
        QTest::newRow("typed xls") << "CSV文件 (*.csv)"
                                   << "/tmp/a.xls" << ExportFormat::Xlsx;
        QTest::newRow("unknown extension: the filter") << "rtf 文件 (*.rtf)"
                                                       << "/tmp/a.doc" << ExportFormat::Rtf;
        // Only the last part of the path counts, so .txt in the folder name is ignored and the
        // filter decides.
        QTest::newRow("dot in a folder name") << "CSV文件 (*.csv)"
                                              << "/tmp/x.txt/a" << ExportFormat::Csv;
        // The filter is recognised even without its pattern in brackets.
        QTest::newRow("filter name only") << "CSV文件"
                                          << "/tmp/a" << ExportFormat::Csv;
        // With neither a filter nor an extension to go by, the spreadsheet format is the default.
        QTest::newRow("no filter") << ""
                                   << "/tmp/a" << ExportFormat::Xlsx;
    }
    void formatFromFilter()
    {
        QFETCH(QString, filter);
        QFETCH(QString, path);
        QFETCH(ExportFormat, format);
        QCOMPARE(grid::formatFromFilter(filter, path), format);
    }

    void withExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<ExportFormat>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("web page without extension") << "/d/list" << ExportFormat::Html << "/d/list.htm";
        QTest::newRow("web page in capitals kept") << "/d/list.HTM" << ExportFormat::Html << "/d/list.HTM";
        QTest::newRow("html kept") << "/d/list.html" << ExportFormat::Html << "/d/list.html";
        // The missing x is appended to the typed extension, so its capitals are kept.
        QTest::newRow("xls made xlsx") << "/d/list.Xls" << ExportFormat::Xlsx << "/d/list.Xlsx";
        QTest::newRow("xlsx kept") << "/d/list.xlsx" << ExportFormat::Xlsx << "/d/list.xlsx";
        QTest::newRow("blanks trimmed") << "  /d/list.csv " << ExportFormat::Csv << "/d/list.csv";
        QTest::newRow("other extension kept, ours added") << "/d/list.txt" << ExportFormat::Csv << "/d/list.txt.csv";
        // The point already there is used, so the result does not have two.
        QTest::newRow("trailing point") << "/d/list." << ExportFormat::Txt << "/d/list.txt";
        // A name that starts with its only point has no extension, so one is added although the
        // text looks right.
        QTest::newRow("hidden-file name") << "/d/.rtf" << ExportFormat::Rtf << "/d/.rtf.rtf";
    }
    void withExtension()
    {
        QFETCH(QString, path);
        QFETCH(ExportFormat, format);
        QFETCH(QString, expected);
        QCOMPARE(grid::GridExport::withExtension(path, format), expected);
    }

    void askTargetFollowsTheDialog()
    {
        QString offered;
        // Takes the place of the file dialog: it receives the filters joined by ";;", reports the
        // chosen one through the pointer and returns the typed path. The blanks and the missing
        // extension are deliberate, since askTarget must trim the path and complete it from the
        // filter.
        grid::GridExport::setPathHook([&](const QString &filters, QString *selected) {
            offered = filters;
            *selected = filters.split(QStringLiteral(";;")).at(2); // the web page entry
            return QStringLiteral(" /tmp/商品 ");
        });
        const auto target = grid::GridExport::askTarget(nullptr);
        // QVERIFY leaves the test on failure, so the optional is not dereferenced when empty.
        QVERIFY(target.has_value());
        QCOMPARE(target->path, QStringLiteral("/tmp/商品.htm"));
        QCOMPARE(target->format, ExportFormat::Html);
        QCOMPARE(offered.split(QStringLiteral(";;")).size(), 5);

        // An empty path from the dialog means that the user gave up, and no target is returned.
        grid::GridExport::setPathHook([](const QString &, QString *) { return QString(); });
        QVERIFY(!grid::GridExport::askTarget(nullptr).has_value()); // cancelled
    }
};

// Supplies main(). Because the Q_OBJECT class is defined in a .cpp file, its moc output has to be
// included below, after the class.
QTEST_MAIN(TestGridExport)
#include "tst_gridexport.moc"
