/*
 * Tests the phone-book dialog TNumeroFrm against a PhoneBookFile kept in a temporary folder. Each
 * test types into the DialCB combo box and calls the Sauver, Effacer or OK handlers directly. It
 * then checks the dial string handed to the dialog, the number label, the entry list and the exact
 * bytes left at the file's path. The file holds a path under data/ that Written reads back, and an
 * old path whose contents the dialog loads at start. ScriptedInteraction answers any message the
 * dialog shows.
 */
#include "download/forms/TNumeroFrm.h"
#include "tests/support/RenderReview.h"
#include "tests/support/ScriptedInteraction.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The members are built in declaration order, so dir exists before file's constructor calls
// dir.filePath on it.
struct PhoneBookRig {
    // Written reads the data/ path. The test with the old file shows that the second path is read
    // and left as it was.
    PhoneBookRig() : file(dir.filePath(QStringLiteral("data/PhoneNum.Dial")), dir.filePath(QStringLiteral("PhoneNum.Dial"))) {}

    // The dialog gets the address of dial. Its text at construction becomes the dialog's starting
    // text, and the tests read it back after typing to see the number the dialog chose.
    std::unique_ptr<TNumeroFrm> Dialog() { return std::make_unique<TNumeroFrm>(nullptr, &dial, file, ui); }
    // Reports a missing or unreadable file as "(none)", so a single comparison shows that nothing
    // was written.
    QByteArray Written() const
    {
        QFile f(file.Path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    // Stands in for the user typing. The tests depend on the dialog reacting to this edit-text
    // change without any further call.
    static void Type(TNumeroFrm& dialog, const QString& text) { dialog.DialCB->setEditText(text); }

    QTemporaryDir dir;
    PhoneBookFile file;
    ScriptedInteraction ui;
    QString dial;
};

}  // namespace

// In the first case the leading word and the trailing word are dropped, while the digits, commas
// and W are kept. In "12 34" only the last group counts. Text with no digits gives an empty
// number, and OK then ends the dialog with IdCancel.
TEST(TNumeroFrmTest, TypedTextGivesTheDialNumber)
{
    const struct {
        QString text;
        QString number;
        int result;
    } cases[] = {
        {"Office 0033,,4567W89 ext", "0033,,4567W89", IdOk},
        {"12 34", "34", IdOk},
        {"W12", "W12", IdOk},
        {"abc", "", IdCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Each case gets a fresh rig, so no case sees another's file.
        PhoneBookRig rig;
        auto dialog = rig.Dialog();
        PhoneBookRig::Type(*dialog, c.text);
        EXPECT_EQ(rig.dial, c.number);
        EXPECT_EQ(dialog->NumLbl->text(), c.number);
        // Save is enabled for any new typed text, even one that yields no number.
        EXPECT_TRUE(dialog->SauverBtn->isEnabled());
        dialog->OKBtnClick();
        EXPECT_EQ(dialog->result(), c.result);
        // Typing alone writes nothing.
        EXPECT_EQ(rig.Written(), QByteArray("(none)"));
    }
}

// Save stores the whole typed text, not the number taken from it. The comparison ignores letter
// case, and the list is kept sorted without regard to case, so "Home 12" comes before "office
// 0033".
TEST(TNumeroFrmTest, SaveAddsTheWholeTextOnceInSortedOrder)
{
    PhoneBookRig rig;
    auto dialog = rig.Dialog();
    EXPECT_FALSE(dialog->SauverBtn->isEnabled());
    PhoneBookRig::Type(*dialog, QStringLiteral("office 0033"));
    dialog->SauverBtnClick();
    // Once the text is in the list Save is disabled, so the second click below must add nothing;
    // the entry count checked at the end shows it did not.
    EXPECT_FALSE(dialog->SauverBtn->isEnabled());
    dialog->SauverBtnClick();
    PhoneBookRig::Type(*dialog, QStringLiteral("Home 12"));
    EXPECT_TRUE(dialog->SauverBtn->isEnabled());
    dialog->SauverBtnClick();
    // An entry that differs only in letter case is the same entry.
    PhoneBookRig::Type(*dialog, QStringLiteral("OFFICE 0033"));
    EXPECT_FALSE(dialog->SauverBtn->isEnabled());
    dialog->SauverBtnClick();
    EXPECT_EQ(dialog->Entries(), QStringList({"Home 12", "office 0033"}));
    EXPECT_EQ(dialog->DialCB->count(), 2);
    // The typed text stays in the box even though it was not saved.
    EXPECT_EQ(dialog->DialCB->currentText(), QStringLiteral("OFFICE 0033"));
    // Each save rewrites the whole list, with CR LF after every entry.
    EXPECT_EQ(rig.Written(), QByteArray("Home 12\r\noffice 0033\r\n"));
}

// Delete compares the whole text, ignoring case. A prefix such as "Office 003" removes nothing.
TEST(TNumeroFrmTest, DeleteRemovesOnlyAnEqualEntry)
{
    PhoneBookRig rig;
    rig.file.Save({"Home 12", "Office 0033"});
    const QByteArray before = rig.Written();
    auto dialog = rig.Dialog();
    PhoneBookRig::Type(*dialog, QStringLiteral("Office 003"));
    dialog->EffacerBtnClick();
    EXPECT_EQ(dialog->Entries().size(), 2);
    // Nothing was removed, so the file keeps its bytes.
    EXPECT_EQ(rig.Written(), before);
    // With the file deleted, a second delete that removes nothing must not create it again.
    QFile::remove(rig.file.Path());
    dialog->EffacerBtnClick();
    EXPECT_FALSE(QFile::exists(rig.file.Path()));  // nothing removed, nothing written

    PhoneBookRig::Type(*dialog, QStringLiteral("office 0033"));
    dialog->EffacerBtnClick();
    EXPECT_EQ(dialog->Entries(), QStringList({"Home 12"}));
    EXPECT_EQ(dialog->DialCB->currentText(), QStringLiteral("office 0033"));
    // The text is no longer in the list, so Save is enabled again.
    EXPECT_TRUE(dialog->SauverBtn->isEnabled());
    EXPECT_EQ(rig.Written(), QByteArray("Home 12\r\n"));
}

TEST(TNumeroFrmTest, OldFileIsReadAndWritesGoToTheDataFolder)
{
    PhoneBookRig rig;
    QFile old(rig.file.OldPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Written unsorted on purpose: the dialog must sort what it reads.
    old.write("Zeta 9\r\nalpha 1\r\n");
    old.close();
    rig.dial = QStringLiteral("5551234");
    auto dialog = rig.Dialog();
    // The entries are sorted ignoring case, so "alpha 1" comes before "Zeta 9".
    EXPECT_EQ(dialog->Entries(), QStringList({"alpha 1", "Zeta 9"}));
    EXPECT_EQ(dialog->DialCB->currentText(), QStringLiteral("5551234"));
    EXPECT_EQ(dialog->NumLbl->text(), QStringLiteral("5551234"));
    dialog->SauverBtn->setEnabled(true);
    dialog->SauverBtnClick();
    // The write goes to the data/ path and holds the dial text together with the old entries, all
    // sorted. The old file keeps its original order.
    EXPECT_EQ(rig.Written(), QByteArray("5551234\r\nalpha 1\r\nZeta 9\r\n"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("Zeta 9\r\nalpha 1\r\n"));
}

// A folder that cannot be written is reported once, and the list still works.
TEST(TNumeroFrmTest, UnwritableFolderIsReportedOnce)
{
    // A plain file named blocker makes "blocker/sub" impossible to create, so every write fails.
    // The old path "none" does not exist, so the list starts empty.
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ScriptedInteraction ui;
    QString dial;
    TNumeroFrm dialog(nullptr, &dial,
                      PhoneBookFile(dir.filePath(QStringLiteral("blocker/sub/PhoneNum.Dial")),
                                    dir.filePath(QStringLiteral("none"))),
                      ui);
    // Only one message naming blocker is scripted. The two saves and the delete make three failed
    // writes, yet AllAnswered and a Shown size of 1 require exactly one message.
    ui.Expect(QStringLiteral("blocker"));
    for (const QString& text : {QStringLiteral("A 1"), QStringLiteral("B 2")}) {
        dialog.DialCB->setEditText(text);
        dialog.SauverBtnClick();
    }
    dialog.EffacerBtnClick();
    EXPECT_TRUE(ui.AllAnswered());
    EXPECT_EQ(ui.Shown().size(), 1u);
    // The list still changes in memory: "B 2" was added and then removed by the delete, leaving "A
    // 1".
    EXPECT_EQ(dialog.Entries(), QStringList({"A 1"}));
}

// DialCBChange is called directly so the preset text is applied before the grab. KeepForReview
// stores the picture under "phone-book" for someone to look at.
TEST(TNumeroFrmTest, Picture)
{
    PhoneBookRig rig;
    rig.file.Save({"Home 12", "Office 0033,,4567W89 ext"});
    rig.dial = QStringLiteral("Office 0033,,4567W89 ext");
    auto dialog = rig.Dialog();
    dialog->DialCBChange();
    dialog->show();
    const QImage image = KeepForReview(dialog->grab().toImage(), QStringLiteral("phone-book"));
    EXPECT_GT(image.width(), 200);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("phone book"));
}
