#pragma once
#include <QIdentityProxyModel>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace db
{
class Connection;
class Query;
class RowsModel;
class Error;
} // namespace db

class QWidget;

namespace lists
{

// A column of a list grid: the field, its title, a number format ("0.##") and whether it is
// a yes/no flag (shown as "是" / "否").
struct ListColumn {
    QString field;
    QString title;
    QString format = {};
    bool flag = false;
};

using ListParams = QVector<QPair<QString, QVariant>>;

// The rows of a list window: a query on the program's connection shown through a RowsModel.
// Loading a new statement builds a new query first and swaps it in only when it opened, so a
// failed search leaves the rows that were shown.
class ListModel : public QIdentityProxyModel
{
    Q_OBJECT
  public:
    ListModel(db::Connection &connection, const QVector<ListColumn> &columns, QObject *parent = nullptr);
    ~ListModel() override;

    // Throws db::Error; the rows shown stay as they were then. A long list names the order it
    // can be parked and resumed by (db::Query::setParkingOrder), so another statement does not
    // make it read all its rows first.
    void load(const QString &sql, const ListParams &params = {}, const QStringList &parkingOrder = {});
    // Runs the current statement again; returns the row holding `id` (or the nearest one).
    int reload(qint64 id, int oldRow);

    int rows() const { return rowCount(); }
    QVariant value(int row, const QString &field) const; // null outside the rows
    qint64 idAt(int row) const;                          // -1 outside the rows
    QString sql() const { return m_sql; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

  private:
    db::Connection &m_connection;
    QVector<ListColumn> m_columns;
    QString m_sql;
    ListParams m_params;
    QStringList m_parkingOrder;
    std::unique_ptr<db::Query> m_query;
    db::RowsModel *m_rows = nullptr;
};

// Shows a database failure: the step's own text when it has one, else `errorText` when the
// window has one for this handler, else the engine's message ("错误").
void showDbError(QWidget *parent, const db::Error &e, const QString &errorText = {});

// Writes a chosen value into a control of an opener: a line edit, an editable or plain
// combo box, a label or a memo. Returns false when there is no such control.
enum class Caret { End, Keep, SelectAll };
bool writeInto(QWidget *opener, const QString &controlName, const QString &text, Caret caret = Caret::End);

} // namespace lists
