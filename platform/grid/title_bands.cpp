/*
 * Keeps a row of framed, centred labels standing over the columns they name. The constructor makes
 * one label per band in band order, so an index means the same band in m_labels and m_bands, and
 * place() relies on that when it gives each label its bandRect(). The row is laid out again
 * whenever a header section is resized or moved, the header's geometry changes, the grid scrolls
 * sideways, or the widget itself is resized or shown.
 */
#include "platform/grid/title_bands.h"
#include "platform/grid/datagrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>

namespace grid
{

TitleBands::TitleBands(DataGrid *grid, const QVector<Band> &bands, QWidget *parent)
    : QWidget(parent), m_grid(grid), m_bands(bands)
{
    setObjectName(QStringLiteral("titleBands"));
    for (int i = 0; i < m_bands.size(); ++i) {
        auto *label = new QLabel(m_bands[i].title, this);
        label->setObjectName(QStringLiteral("band%1").arg(i));
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::StyledPanel);
        m_labels.append(label);
    }
    setFixedHeight(fontMetrics().height() + 8);
    QHeaderView *header = grid->view()->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, &TitleBands::place);
    connect(header, &QHeaderView::sectionMoved, this, &TitleBands::place);
    connect(header, &QHeaderView::geometriesChanged, this, &TitleBands::place);
    connect(grid->view()->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TitleBands::place);
}

QStringList TitleBands::titles() const
{
    QStringList out;
    for (const Band &b : m_bands)
        out << b.title;
    return out;
}

QRect TitleBands::bandRect(int band) const
{
    // An index out of range gives a default Band, so the call measures column 0 instead of
    // failing.
    const Band &b = m_bands.value(band);
    QTableView *view = m_grid->view();
    QHeaderView *header = view->horizontalHeader();
    // The header's left edge in this widget's coordinates.
    const int origin = header->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    // The viewport position already has the scrolling taken off: with origin 20, a column at 100
    // scrolled by 30 stands at 70, so left is 90.
    const int left = origin + header->sectionViewportPosition(b.first);
    const int right = origin + header->sectionViewportPosition(b.last) + header->sectionSize(b.last);
    return QRect(left, 0, qMax(0, right - left), height());
}

void TitleBands::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void TitleBands::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    place();
}

void TitleBands::place()
{
    for (int i = 0; i < m_labels.size(); ++i)
        m_labels[i]->setGeometry(bandRect(i));
}

} // namespace grid
