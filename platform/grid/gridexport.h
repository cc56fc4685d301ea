#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

class QAbstractItemModel;
class QWidget;

namespace grid
{

enum class ExportFormat { Xlsx, Csv, Html, Rtf, Txt };

// A file that could not be written.
class ExportError : public std::runtime_error
{
  public:
    explicit ExportError(const QString &message);
    QString message() const { return m_message; }

  private:
    QString m_message;
};

// Writes a list to a file: the column titles first, then every row of the model (rows not
// fetched yet are fetched). Cells are written as shown; in a spreadsheet, numbers stay
// numbers.
//   Xlsx  spreadsheet (Office Open XML)
//   Csv   comma-separated, UTF-8 with a byte order mark so spreadsheet programs read
//         Chinese; fields holding a comma, quote or line break are quoted, quotes doubled
//   Html  a web page with one table (& < > " escaped)
//   Rtf   a rich-text table (\ { } escaped, other than ASCII as \uN?)
//   Txt   plain text, UTF-8, tab-separated
class GridExport
{
  public:
    // Throws ExportError when the file cannot be written; no half-written file is left.
    static void save(QAbstractItemModel *model, const QString &path, ExportFormat format);

    // The save dialog's filter list, one entry per format, spreadsheet first.
    static QString filters();
    // The usual extension of a format, without the dot ("xlsx", "csv", "htm", "rtf", "txt").
    static QString extension(ExportFormat format);
    // The path (trimmed) with the format's extension appended when it does not end in one
    // of the format's extensions (any letter case); "x.xls" becomes "x.xlsx", as the file is
    // an Office Open XML workbook.
    static QString withExtension(const QString &path, ExportFormat format);

    // Asks for the file with the save dialog (or the test hook): the format follows the
    // chosen filter or the typed extension, and the format's extension is appended when the
    // name has none (withExtension). Empty when cancelled. The dialog does not ask about
    // overwriting: the caller does, where it wants to.
    struct Target {
        QString path;
        ExportFormat format;
    };
    static std::optional<Target> askTarget(QWidget *parent, const QString &suggestedName = {});

    // Test hook standing in for the save dialog: gets the filter list, returns the chosen
    // path (empty = cancelled) and sets the chosen filter.
    using PathHook = std::function<QString(const QString &filters, QString *selectedFilter)>;
    static void setPathHook(PathHook hook);
};

// The format chosen in the save dialog: the extension the user typed wins when it is one of
// ours ("xls" and "xlsx" = spreadsheet, "csv", "htm"/"html", "rtf", "txt"); otherwise the
// selected filter decides by its pattern ("*.csv") or name ("CSV文件"); spreadsheet when
// neither says.
ExportFormat formatFromFilter(const QString &selectedFilter, const QString &path);

} // namespace grid
