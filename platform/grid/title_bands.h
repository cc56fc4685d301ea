#pragma once
#include <QString>
#include <QVector>
#include <QWidget>

class QLabel;

namespace grid
{

class DataGrid;

// The upper row of a grid's two-level titles: each band stands over a run of columns, and
// follows their widths and the grid's horizontal scrolling. Placed above the grid by its owner.
class TitleBands : public QWidget
{
    Q_OBJECT
  public:
    struct Band {
        int first = 0; // first column under the band
        int last = 0;  // last column under it
        QString title;
    };
    TitleBands(DataGrid *grid, const QVector<Band> &bands, QWidget *parent = nullptr);

    QStringList titles() const;
    // Where a band stands, in this widget's coordinates (for tests and painting).
    QRect bandRect(int band) const;

  protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

  private:
    void place();

    DataGrid *m_grid;
    QVector<Band> m_bands;
    QVector<QLabel *> m_labels;
};

} // namespace grid
