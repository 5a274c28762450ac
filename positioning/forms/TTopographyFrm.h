#pragma once

#include "platform/Busy.h"
#include "platform/FileDialog.h"
#include "platform/forms/FormDialog.h"
#include "positioning/Topography.h"
#include "positioning/TopographyCommand.h"
#include "positioning/forms/TInsertGPSFrm.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <functional>

class Chart;
class Interaction;
class QCheckBox;
class QProgressBar;
class QPushButton;
class QTableView;

// The editor's grid over its rows: x and y shown, z edited as text.
class TTopographyModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TTopographyModel(TTopographyRows& rows, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_rows(rows)
    {
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // New rows in place of the old.
    void Replace(TTopographyRows rows);
    // After the rows were changed behind the view.
    void RowsChanged();

private:
    TTopographyRows& m_rows;
};

// The topography editor: the nodes in a grid (x, y, elevation), the profile
// of each line of nodes, interpolation, elevations from a GPS file, and the
// topography text file. Only OK hands the nodes back, and only when every
// cell holds a number.
class TTopographyFrm : public QDialog {
    Q_OBJECT

public:
    TTopographyFrm(QWidget* owner, Interaction& ui);

    void Fill(const TTopographyValues& values);
    void Take(TTopographyValues& values) const;

    void DrawProfile();
    void InterpolationClick();
    void InsertGPSDataClick();
    void SaveTxtFileBtnClick();
    void LoadTxtFileBtnClick();
    void BitBtn1Click();

    // The node, from 0, of the grid's selected cell; -1 for none.
    int SelectedNode() const;

    QTableView* StringGrid1 = nullptr;
    Chart* Chart1 = nullptr;
    QPushButton* Interpolation = nullptr;
    QPushButton* InsertGPSData = nullptr;
    QPushButton* LoadTxtFileBtn = nullptr;
    QPushButton* SaveTxtFileBtn = nullptr;
    QCheckBox* RecomputeRhoCB = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    FileDialog OpenDialog1{FileDialog::Kind::Open};
    FileDialog SaveDialog1{FileDialog::Kind::Save};
    // The "Insert GPS data" dialog; the editor's own unless replaced.
    TCommandDialog<TInsertGpsValues>* FGpsDialog = nullptr;

    const TTopographyRows& Rows() const { return m_rows; }

private:
    // The message of a cell that is no number, the cell selected.
    void ShowCellError(const TopographyCellError& error);
    // Runs work over the cells; a cell that is no number stops it with its
    // message. False then.
    bool ReadingCells(const std::function<void()>& work);
    // The editor's own commands and cell edits, off while it works on a GPS
    // file: closing it then stops that work first.
    void SetEditing(bool on);
    TInsertGpsValues GpsDialogValues(const GpsFileContent& content) const;
    void InsertGpsElevations(const GpsFileContent& content);

    Interaction& m_ui;
    TTopographyRows m_rows;
    TTopographyModel* m_model = nullptr;
    std::vector<float> m_nodes;
    std::function<void()> m_help;
    BusyState m_busy;
    TInsertGpsDialog m_gpsDialog;
};

// The editor over the owner window, built anew for each run.
using TTopographyDialog = TFormDialog<TTopographyFrm, TTopographyValues, Interaction&>;
