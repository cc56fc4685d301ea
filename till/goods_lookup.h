#pragma once
#include <QObject>
#include <QString>

#include "till/goods_index.h"

class QTimer;

namespace db
{
class Connection;
class Query;
} // namespace db

namespace till
{

// The till's goods lookup: the goods stocked in a warehouse (a kc row there, whatever its
// quantity) whose barcode, short code, name or number contains a typed text, one row per
// such stock row, with the columns spmc, id, sj, tm, dw, ggxh, ys, tjsp, jm.
//
// The database answers by reading every goods item's four texts. To answer at once, the
// lookup keeps those texts in a GoodsIndex, built a part at a time while the event loop is
// idle, and then asks the database only about the goods the index found. The index is used
// only while nothing has been committed to the database by another program since it was
// built; otherwise the database reads every goods item, and the index is built again (a
// check every few seconds notices such a commit). Changes made through this program's own
// connection are not noticed: the till changes no goods texts.
class GoodsLookup : public QObject
{
    Q_OBJECT
  public:
    explicit GoodsLookup(db::Connection &connection, QObject *parent = nullptr);
    ~GoodsLookup() override;

    // Gives `results` the statement and values of a lookup; opening it (or refreshing a
    // model over it) reads the rows. Throws db::Error.
    void prepare(db::Query &results, const QString &text, const QString &warehouse);
    // How the last prepare() looks the goods up.
    enum class Path { Index, Scan };
    Path lastPath() const { return m_lastPath; }

    // Builds the index in steps from the event loop, and again whenever it is out of date.
    void startIndexing();
    // Builds the index at once.
    void indexNow();
    bool isBuilding() const { return m_building; }
    // Whether the index is built and nothing was committed by another program since.
    bool isIndexCurrent();
    const GoodsIndex &index() const { return m_index; }

    // Goods read per step of the index, and the most goods the index hands to the database.
    static constexpr int StepSize = 2000;
    static constexpr int MaxIndexedHits = 400;
    // How often an index in use is checked against the database.
    static constexpr int CheckInterval = 3000;

  private:
    void step();
    void check();
    bool readStep();
    void finishBuild();
    qint64 dataVersion();

    db::Connection &m_connection;
    GoodsIndex m_index;
    GoodsIndex m_next;
    qint64 m_indexVersion = -1; // data version when the shown index was begun; -1: none
    qint64 m_nextVersion = -1;
    qint64 m_lastRowid = 0;
    bool m_building = false;
    QTimer *m_timer; // the steps of a build
    QTimer *m_check; // an index in use stays current
    Path m_lastPath = Path::Scan;
};

} // namespace till
