/*
 * Turns a table model into one of five file formats. save() checks the target and has the model
 * fetch its remaining rows, since the writers below take rowCount() as the full length. Text
 * formats are then built whole in memory and handed to writeText(), while writeXlsx() puts cells
 * one by one into a libxlsxwriter workbook. Cell texts come from Qt::DisplayRole through
 * display(), and failures leave through fail() as an ExportError. askTarget() comes before save()
 * in the caller's hands and settles path and format together, so both can be passed on unchanged.
 */
#include "platform/grid/gridexport.h"

#include "platform/grid/datagrid.h"
#include <functional>

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <QVector>

#include <xlsxwriter.h>

namespace grid
{

ExportError::ExportError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}

namespace
{

GridExport::PathHook &pathHook()
{
    static GridExport::PathHook h;
    return h;
}

QString display(const QAbstractItemModel *model, int row, int column)
{
    return model->index(row, column).data(Qt::DisplayRole).toString();
}

QStringList titles(const QAbstractItemModel *model)
{
    QStringList t;
    for (int c = 0; c < model->columnCount(); ++c)
        t << model->headerData(c, Qt::Horizontal).toString();
    return t;
}

// The type decides, not the text: a code such as "007" held as a QString does not count as a
// number and keeps its zeros in the spreadsheet. Types outside this list, bool among them, are
// treated as text too.
bool isNumberType(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A number written as a number in a spreadsheet: a raw number whose shown text is a number.
std::optional<double> numberCell(const QAbstractItemModel *model, int row, int column)
{
    const QModelIndex index = model->index(row, column);
    const QVariant raw = index.data(Qt::EditRole);
    if (!isNumberType(raw))
        return std::nullopt;
    bool ok = false;
    index.data(Qt::DisplayRole).toString().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // The raw value is returned, not the shown one: 2.346 shown as "2.35" is stored as 2.346.
    return raw.toDouble();
}

// Judges a column by its first row alone. An alignment given by the model wins over the raw type,
// so a centred number column is not right-aligned; without one, numbers go right. An empty model
// has no row to ask and gives false.
bool rightAligned(const QAbstractItemModel *model, int column)
{
    if (model->rowCount() == 0)
        return false;
    const QModelIndex index = model->index(0, column);
    const QVariant a = index.data(Qt::TextAlignmentRole);
    if (a.isValid())
        return Qt::Alignment(a.toInt()) & Qt::AlignRight;
    return isNumberType(index.data(Qt::EditRole));
}

// Width of a text in character cells: Chinese and other wide characters take two.
int textCells(const QString &text)
{
    // Code units from U+1100 up count double, a rough rule: "ab中" gives 1 + 1 + 2 = 4. The result
    // only sizes columns, so a misjudged character costs no more than some width.
    int n = 0;
    for (QChar ch : text)
        n += ch.unicode() >= 0x1100 ? 2 : 1;
    return n;
}

// Callers rely on this not returning: writeXlsx() goes on to use its workbook right after the null
// check.
[[noreturn]] void fail(const QString &path, const QString &why)
{
    throw ExportError(QStringLiteral("无法保存文件 %1：%2").arg(QDir::toNativeSeparators(path), why));
}

// QSaveFile writes to a temporary file and puts it in place of the target only in commit(). When
// fail() throws before that, the destructor discards the temporary file, and a file already at the
// path keeps its old content.
void writeText(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(path, file.errorString());
    if (file.write(data) != data.size())
        fail(path, file.errorString());
    if (!file.commit())
        fail(path, file.errorString());
}

QString csvField(const QString &text)
{
    static const QRegularExpression special(QStringLiteral("[,\"\r\n]"));
    if (!text.contains(special))
        return text;
    // Inner quotes are doubled before the outer ones are added, otherwise the outer pair would be
    // doubled too: a"b becomes "a""b".
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Titles, then every row, each field mapped and joined: the shape of the CSV and text files.
QString delimited(const QAbstractItemModel *model, const std::function<QString(const QString &)> &field,
                  QChar separator, const QString &lineEnd)
{
    // `field` has to deal with separators and line breaks inside a text, as one left over would
    // shift the columns or split the row. The last row ends with lineEnd too, and an empty model
    // gives the title line alone.
    QString out;
    auto line = [&](const QStringList &fields) {
        QStringList mapped;
        for (const QString &f : fields)
            mapped << field(f);
        out += mapped.join(separator) + lineEnd;
    };
    line(titles(model));
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList fields;
        for (int c = 0; c < model->columnCount(); ++c)
            fields << display(model, r, c);
        line(fields);
    }
    return out;
}

QByteArray toCsv(const QAbstractItemModel *model)
{
    return QByteArray("\xEF\xBB\xBF") + delimited(model, csvField, QLatin1Char(','), QStringLiteral("\r\n")).toUtf8();
}

QByteArray toTxt(const QAbstractItemModel *model)
{
    // There is no quoting in this format, so tabs and line breaks become spaces. Each character is
    // replaced on its own: a CR LF pair gives two spaces.
    static const QRegularExpression breaks(QStringLiteral("[\t\r\n]"));
    auto field = [](QString f) { return f.replace(breaks, QStringLiteral(" ")); };
    return delimited(model, field, QLatin1Char('\t'), QStringLiteral("\n")).toUtf8();
}

QString htmlEscape(const QString &text)
{
    QString out = text.toHtmlEscaped(); // & < > "
    // The order matters: the apostrophe's entity and the break tags go in after toHtmlEscaped(),
    // which would otherwise turn their ampersand and angle brackets into text. CR LF is replaced
    // before a lone LF, so that a pair gives one break and leaves no CR behind.
    out.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    out.replace(QLatin1String("\r\n"), QLatin1String("<br>")).replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return out;
}

QByteArray toHtml(const QAbstractItemModel *model, const QString &name)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                                 "<style>\n"
                                 "table { border-collapse: collapse; font-family: \"Noto Sans CJK SC\", sans-serif; "
                                 "font-size: 10pt; }\n"
                                 "th, td { border: 1px solid #a9b7c6; padding: 2px 6px; white-space: nowrap; }\n"
                                 "th { background: #e6ebf1; }\n"
                                 "td.n { text-align: right; }\n"
                                 "</style>\n</head>\n<body>\n<table>\n<thead>\n<tr>")
                      .arg(htmlEscape(name));
    for (const QString &t : titles(model))
        out += QStringLiteral("<th>") + htmlEscape(t) + QStringLiteral("</th>");
    out += QStringLiteral("</tr>\n</thead>\n<tbody>\n");
    QVector<bool> right;
    for (int c = 0; c < model->columnCount(); ++c)
        right << rightAligned(model, c);
    for (int r = 0; r < model->rowCount(); ++r) {
        out += QStringLiteral("<tr>");
        for (int c = 0; c < model->columnCount(); ++c)
            out += (right[c] ? QStringLiteral("<td class=\"n\">") : QStringLiteral("<td>")) +
                   htmlEscape(display(model, r, c)) + QStringLiteral("</td>");
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</tbody>\n</table>\n</body>\n</html>\n");
    return out.toUtf8();
}

QByteArray rtfEscape(const QString &text)
{
    QByteArray out;
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x20) {
            // other control characters are dropped (a CR of a CR LF pair among them)
        } else if (u < 0x80) {
            out += char(u);
        } else {
            // \uN takes a signed 16-bit number; '?' is the stand-in for old readers.
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

QByteArray toRtf(const QAbstractItemModel *model)
{
    const int columns = model->columnCount();
    const QStringList head = titles(model);
    // Column widths in twips from the longest text (a sample of the rows).
    QVector<int> edges(columns);
    // \cellx takes a cell's right edge measured from the table's left, not a width, so x runs on
    // across the columns.
    int x = 0;
    const int sample = qMin(model->rowCount(), 1000);
    QVector<bool> right(columns);
    for (int c = 0; c < columns; ++c) {
        int cells = textCells(head[c]);
        for (int r = 0; r < sample; ++r)
            cells = qMax(cells, textCells(display(model, r, c)));
        // 110 twips per character cell plus 240, held between 600 and 6000: 2 cells give 460,
        // raised to 600; 10 give 1340; 60 give 6840, cut to 6000. Two columns of 600 and 1340 get
        // the edges 600 and 1940.
        x += qBound(600, cells * 110 + 240, 6000);
        edges[c] = x;
        right[c] = rightAligned(model, c);
    }
    QByteArray rowDef = "\\trowd\\trgaph60\\trleft0";
    for (int c = 0; c < columns; ++c)
        rowDef += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10"
                  "\\cellx" +
                  QByteArray::number(edges[c]);
    rowDef += '\n';

    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1\n"
                     "{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\n"
                     "\\viewkind4\\pard\\plain\\f0\\fs20\n";
    out += rowDef;
    for (int c = 0; c < columns; ++c)
        out += "\\pard\\intbl\\qc\\b " + rtfEscape(head[c]) + "\\b0\\cell\n";
    out += "\\row\n";
    for (int r = 0; r < model->rowCount(); ++r) {
        out += rowDef;
        for (int c = 0; c < columns; ++c)
            out += QByteArray("\\pard\\intbl") + (right[c] ? "\\qr " : "\\ql ") + rtfEscape(display(model, r, c)) +
                   "\\cell\n";
        out += "\\row\n";
    }
    out += "\\pard\\par\n}\n";
    return out;
}

// A spreadsheet cell holds at most 32767 characters; counting bytes keeps well inside.
constexpr int maxCellBytes = 32767;

void writeXlsx(const QAbstractItemModel *model, const QString &path)
{
    const int rows = model->rowCount();
    const int columns = model->columnCount();
    if (rows + 1 > LXW_ROW_MAX || columns > LXW_COL_MAX)
        fail(path, QStringLiteral("行数或列数超出电子表格的上限"));
    const QFileInfo info(path);
    if (!info.dir().exists())
        fail(path, QStringLiteral("文件夹不存在"));
    // Written beside the target and moved there only when complete.
    const QString part = path + QStringLiteral(".part");
    const QByteArray partName = QFile::encodeName(part);
    lxw_workbook *book = workbook_new(partName.constData());
    if (!book)
        fail(path, QStringLiteral("无法创建工作簿"));
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_error error = LXW_NO_ERROR;
    // Keeps the first error only. Throwing at once would skip workbook_close(), so an error is
    // carried along: it ends the row loop, then the workbook is closed and the part file removed
    // before fail() is called.
    auto keep = [&error](lxw_error e) {
        if (error == LXW_NO_ERROR)
            error = e;
    };
    auto writeString = [&](int r, int c, const QString &text, lxw_format *format) {
        QByteArray utf8 = text.toUtf8();
        if (utf8.size() > maxCellBytes) { // a cell holds at most 32767 bytes: cut at a character
            QString cut = text;
            while (utf8.size() > maxCellBytes) {
                // Dropping an eighth at a time keeps the number of UTF-8 conversions small, and
                // the + 1 makes even a very short text shrink. 40000 ASCII characters go to 34999,
                // then to 30624, which fits.
                cut.chop(cut.size() / 8 + 1);
                utf8 = cut.toUtf8();
            }
        }
        keep(worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), utf8.constData(), format));
    };
    const QStringList head = titles(model);
    QVector<int> widths(columns);
    for (int c = 0; c < columns; ++c) {
        writeString(0, c, head[c], bold);
        widths[c] = textCells(head[c]);
    }
    for (int r = 0; r < rows && error == LXW_NO_ERROR; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (const auto number = numberCell(model, r, c)) {
                keep(worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c), *number, nullptr));
                if (r < 1000)
                    widths[c] = qMax(widths[c], int(display(model, r, c).size()));
            } else {
                const QString text = display(model, r, c);
                if (!text.isEmpty())
                    writeString(r + 1, c, text, nullptr);
                if (r < 1000)
                    widths[c] = qMax(widths[c], textCells(text));
            }
        }
    }
    // Two characters of margin, held between 6 and 60: a widest text of 3 cells gives 6, 20 gives
    // 22, 80 gives 60. Rows after the first 1000 are written in full but do not widen a column.
    for (int c = 0; c < columns; ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), qBound(6, widths[c] + 2, 60), nullptr);
    worksheet_freeze_panes(sheet, 1, 0);
    const lxw_error closed = workbook_close(book); // frees the workbook in every case
    keep(closed);
    if (error != LXW_NO_ERROR) {
        QFile::remove(part);
        fail(path, QString::fromUtf8(lxw_strerror(error)));
    }
    // QFile::rename() does not overwrite, so an existing target has to go first. By now the part
    // file is complete and closed.
    if (QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(part);
        fail(path, QStringLiteral("原文件无法替换"));
    }
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        fail(path, QStringLiteral("无法写入"));
    }
}

// "xls" leads to Xlsx, the one spreadsheet format written here, and withExtension() then changes
// the name to match. Each text that extension() returns has to be listed, or withExtension() would
// append it again to a path that already has it.
const QVector<QPair<QString, ExportFormat>> &extensions()
{
    static const QVector<QPair<QString, ExportFormat>> list = {
        {QStringLiteral("xlsx"), ExportFormat::Xlsx}, {QStringLiteral("xls"), ExportFormat::Xlsx},
        {QStringLiteral("csv"), ExportFormat::Csv},   {QStringLiteral("html"), ExportFormat::Html},
        {QStringLiteral("htm"), ExportFormat::Html},  {QStringLiteral("rtf"), ExportFormat::Rtf},
        {QStringLiteral("txt"), ExportFormat::Txt},
    };
    return list;
}

std::optional<ExportFormat> formatOfExtension(const QString &extension)
{
    for (const auto &[ext, format] : extensions())
        if (extension.compare(ext, Qt::CaseInsensitive) == 0)
            return format;
    return std::nullopt;
}

} // namespace

void GridExport::save(QAbstractItemModel *model, const QString &path, ExportFormat format)
{
    if (!model)
        fail(path, QStringLiteral("没有数据"));
    if (path.trimmed().isEmpty())
        fail(path, QStringLiteral("没有文件名"));
    if (QFileInfo(path).isDir())
        fail(path, QStringLiteral("这是一个文件夹"));
    fetchAllRows(model);
    switch (format) {
    case ExportFormat::Xlsx:
        writeXlsx(model, path);
        break;
    case ExportFormat::Csv:
        writeText(path, toCsv(model));
        break;
    case ExportFormat::Html:
        writeText(path, toHtml(model, QFileInfo(path).completeBaseName()));
        break;
    case ExportFormat::Rtf:
        writeText(path, toRtf(model));
        break;
    case ExportFormat::Txt:
        writeText(path, toTxt(model));
        break;
    }
}

QString GridExport::filters()
{
    return QStringLiteral("Excel 表格文件 (*.xlsx *.xls);;CSV文件 (*.csv);;Html 文件 (*.htm *.html);;"
                          "rtf 文件 (*.rtf);;txt 文件 (*.txt)");
}

QString GridExport::extension(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Xlsx:
        return QStringLiteral("xlsx");
    case ExportFormat::Csv:
        return QStringLiteral("csv");
    case ExportFormat::Html:
        return QStringLiteral("htm");
    case ExportFormat::Rtf:
        return QStringLiteral("rtf");
    case ExportFormat::Txt:
        return QStringLiteral("txt");
    }
    return {};
}

QString GridExport::withExtension(const QString &path, ExportFormat format)
{
    QString p = path.trimmed();
    const QString name = QFileInfo(p).fileName();
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    // A dot in first place starts a hidden name, not an extension, so ".csv" has no suffix here
    // and becomes ".csv.csv".
    const QString suffix = dot > 0 ? name.mid(dot + 1) : QString();
    if (format == ExportFormat::Xlsx && suffix.compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        return p + QLatin1Char('x');
    // Compares formats, not spellings: "a.html" stays as it is for Html, while "a.txt" asked for
    // as Csv becomes "a.txt.csv".
    if (formatOfExtension(suffix) == format)
        return p;
    // "a." already has its dot and becomes "a.csv", not "a..csv".
    if (!p.endsWith(QLatin1Char('.')))
        p += QLatin1Char('.');
    return p + extension(format);
}

ExportFormat formatFromFilter(const QString &selectedFilter, const QString &path)
{
    // The extension typed wins.
    const QString name = QFileInfo(path.trimmed()).fileName();
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    // An unknown extension falls through to the filter: "list.v2" under the CSV filter gives Csv,
    // and withExtension() then makes it "list.v2.csv".
    if (dot > 0)
        if (const auto typed = formatOfExtension(name.mid(dot + 1)))
            return *typed;
    // Then the filter's first pattern "*.ext".
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    const auto match = pattern.match(selectedFilter);
    if (match.hasMatch())
        if (const auto chosen = formatOfExtension(match.captured(1)))
            return *chosen;
    // Then the filter's name.
    const QString f = selectedFilter.toLower();
    if (f.contains(QLatin1String("csv")))
        return ExportFormat::Csv;
    if (f.contains(QLatin1String("htm")))
        return ExportFormat::Html;
    if (f.contains(QLatin1String("rtf")))
        return ExportFormat::Rtf;
    if (f.contains(QLatin1String("txt")) || f.contains(QLatin1String("text")))
        return ExportFormat::Txt;
    return ExportFormat::Xlsx;
}

void GridExport::setPathHook(PathHook hook)
{
    pathHook() = std::move(hook);
}

std::optional<GridExport::Target> GridExport::askTarget(QWidget *parent, const QString &suggestedName)
{
    QString selected;
    QString path;
    if (pathHook()) {
        // A copy is called, so a hook may replace itself through setPathHook() without destroying
        // the function that is running.
        PathHook h = pathHook();
        path = h(filters(), &selected);
    } else {
        path = QFileDialog::getSaveFileName(parent, QStringLiteral("导出"), suggestedName, filters(), &selected,
                                            QFileDialog::DontConfirmOverwrite);
    }
    path = path.trimmed();
    if (path.isEmpty())
        return std::nullopt;
    // The format is settled from the name as typed, and withExtension() then fits the name to it;
    // the other way round, the appended extension would count as typed.
    const ExportFormat format = formatFromFilter(selected, path);
    return Target{withExtension(path, format), format};
}

} // namespace grid
