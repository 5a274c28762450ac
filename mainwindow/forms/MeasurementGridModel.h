#pragma once

#include "common/RowKeep.h"
#include "mainwindow/ColumnCaptions.h"
#include "mainwindow/GridCells.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <array>
#include <functional>
#include <vector>

class TKytral;

// The measurement grid as a view over the main window's data set and keep
// list: one row per keep entry, the "#" column (keep mark and row label), then
// the visible data columns. Nothing is copied; each cell is formatted when the
// view asks for it, from whatever data set the window holds at that moment.
class TMeasurementGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // Rows changed by processing since their keep flag was last set.
    static QColor ChangedRowColour() { return QColor(0xFF, 0xEA, 0xF0); }

    using DataSource = std::function<const TKytral*()>;
    TMeasurementGridModel(DataSource data, const TRowKeepList& rows, QObject* parent = nullptr);

    // The "#" column, then data column k for each k from 0 to 79 whose flag is
    // 1, captioned from the header set.
    void SetupColumns(const std::array<int, ColumnNumber::kFlagCount>& visible, const TColumnCaptionTables& tables,
                      int headerSet);
    // The data column number shown in a view column; -1 for the "#" column or none.
    int DataColumn(int viewColumn) const;
    int ViewColumnWidth(int viewColumn) const;

    // While the keep list is rebuilt the model shows no rows; the end takes
    // the list's new length as the row count.
    void BeginRebuild();
    void EndRebuild();
    bool Ready() const { return m_ready; }
    // Every row painted again (after keep flags changed).
    void RepaintRows();
    void RepaintRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QVariant CellData(const TKytral& data, int row, int viewColumn, int role) const;

    DataSource m_data;
    const TRowKeepList& m_rows;
    TGridCellFormatter m_formatter;
    std::vector<int> m_columns;
    QStringList m_captions;
    int m_rowCount = 0;
    bool m_ready = false;
    QIcon m_graphMark;
};
