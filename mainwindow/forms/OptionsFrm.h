#pragma once

#include "mainwindow/ColumnCaptions.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QComboBox;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;

// What the Options dialog works on: the main window's fields and its autosave timer.
struct TOptionsTarget {
    int& typeGraph;
    int& columnHeaderIndex;
    QTimer& autoSaveTimer;
    TColumnCaptionTables& captions;
};

// The Options dialog: autosave interval, column graph type, header set and the
// visible columns. The header set position is brought into the existing sets
// when the dialog opens; the rest reaches the window only on OK, except the
// captions edited through "Edit", which take effect at once.
class TOptionsFrm : public QDialog {
    Q_OBJECT

public:
    TOptionsFrm(QWidget* owner, const TOptionsTarget& target);

    // The visible-columns list: list column 0 is "-", list column n stands for
    // column number n - 1 and carries its visibility flag as tag.
    void AddVisibleColumn(const QString& caption, int tag);
    int VisibleColumnCount() const;
    int ColumnTag(int listColumn) const;
    QString VisibleText(int listColumn) const;

    void TabMesureCLstViewColumnClick(int listColumn);
    void ButtonSelectAllClick();
    void ButtonSelectNoneClick();
    void BitBtn1Click();
    void columnHeaderChange();
    void editCustomHeaderButtonClick();

    QTabWidget* PageControl1;
    QComboBox* TimeIntervalAutoSave;
    QButtonGroup* typeColumnGraph;
    QComboBox* columnHeader;
    QPushButton* editCustomHeaderButton;
    QTableWidget* TabMesureCLstView;
    QPushButton* ButtonSelectAll;
    QPushButton* ButtonSelectNone;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    void SetTag(int listColumn, int tag);
    void SetAllTags(int tag);
    void SetColumnCaption(int listColumn, const QString& caption);
    // Selects the interval, adding it to the choices when it is none of them.
    void ShowAutoSaveInterval(int intervalMs);

    TOptionsTarget m_target;
};

// The caller's side of "Options...": fills the visible-columns list from the
// flags with the captions of the window's header set, and on OK takes the
// tags back as flags.
void FillVisibleColumns(TOptionsFrm& dialog, const std::array<int, ColumnNumber::kFlagCount>& visible,
                        const TColumnCaptionTables& captions, int headerSet);
void TakeVisibleColumns(const TOptionsFrm& dialog, std::array<int, ColumnNumber::kFlagCount>& visible);
