#pragma once
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

namespace sales
{

using Params = QVector<QPair<QString, QVariant>>;

// One SELECT of the sales queries with the values it binds by name.
struct Statement {
    QString sql;
    Params params;
};

} // namespace sales
