/*
 * Checks the table model and combo-box delegate that show a ColumnMapping. Each row shows a
 * column's text, a check box and a destination name. The model reads and writes the mapping it is
 * given, and Refresh must be called after that mapping is changed directly. The view is really
 * shown so that the delegate's editor can be opened and driven.
 */
#include "converter/forms/ColumnMappingModel.h"
#include "converter/forms/DestinationDelegate.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// A list of keyed columns "Rho", "R2" and "M", automatically mapped.
class MappingList : public testing::Test {
protected:
    // Auto-map checks "Rho" and "M" but leaves "R2" unchecked, which the tests below build on.
    MappingList()
    {
        const QStringList names{"Rho", "R2", "M"};
        mapping.SetColumns({"Rho = 5", "R2 = 6", "M = 2"}, names);
        mapping.AutoMap(InputKind::KeyedText);
        model.Refresh();
        view.setModel(&model);
        view.setItemDelegateForColumn(ColumnMappingModel::DestinationColumn, &delegate);
        view.show();
    }

    Qt::CheckState CheckOf(int row) const
    {
        return Qt::CheckState(model.index(row, ColumnMappingModel::SourceColumn).data(Qt::CheckStateRole).toInt());
    }
    QString DestinationOf(int row) const
    {
        return model.index(row, ColumnMappingModel::DestinationColumn).data().toString();
    }

    ColumnMapping mapping;
    ColumnMappingModel model{mapping};
    DestinationDelegate delegate{model};
    QTableView view;
};

TEST_F(MappingList, ShowsEachColumnWithItsBoxAndDestination)
{
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("Rho = 5"));
    EXPECT_EQ(CheckOf(0), Qt::Checked);
    EXPECT_EQ(DestinationOf(0), QStringLiteral("Rho (Ohm.m)"));
    EXPECT_EQ(CheckOf(1), Qt::Unchecked);
    EXPECT_EQ(DestinationOf(1), QString());
    EXPECT_EQ(DestinationOf(2), QStringLiteral("M (mV/V)"));
}

// Destination 5 is Rho's, which row 0 already holds. Row 1 is checked at once, but row 0 is freed
// only when the editor closes, so at no time does the list show Rho on two rows.
TEST_F(MappingList, ChoosingADestinationChecksTheItemAndLeavingTheListFreesTheOther)
{
    const QModelIndex second = model.index(1, ColumnMappingModel::DestinationColumn);
    view.edit(second);
    auto* list = view.findChild<QComboBox*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), kDestinationCount);
    list->setCurrentIndex(5);
    emit list->activated(5);
    EXPECT_EQ(CheckOf(1), Qt::Checked);
    EXPECT_EQ(CheckOf(0), Qt::Checked);  // freed only when the list is left
    emit delegate.closeEditor(list, QAbstractItemDelegate::NoHint);
    EXPECT_EQ(CheckOf(0), Qt::Unchecked);
    EXPECT_EQ(DestinationOf(0), QString());
    EXPECT_EQ(DestinationOf(1), QStringLiteral("Rho (Ohm.m)"));
}

// Unticking clears the entry to 0 and sets the profile label to "-". A later auto-map followed by
// Refresh sets it to "- Automap -".
TEST_F(MappingList, TickingFollowsTheMappingsRulesAndResetsTheProfileLabel)
{
    QSignalSpy labels(&model, &ColumnMappingModel::ProfileLabelChanged);
    ASSERT_TRUE(model.setData(model.index(2, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(mapping.Entry(2), 0);
    EXPECT_EQ(DestinationOf(2), QString());
    ASSERT_EQ(labels.count(), 1);
    EXPECT_EQ(labels.at(0).at(0).toString(), QStringLiteral("-"));

    mapping.AutoMap(InputKind::KeyedText);
    model.Refresh();
    EXPECT_EQ(labels.last().at(0).toString(), QStringLiteral("- Automap -"));
    EXPECT_EQ(CheckOf(2), Qt::Checked);
}

}  // namespace
