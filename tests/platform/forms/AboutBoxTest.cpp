#include "platform/forms/TAboutBoxFrm.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/ScriptedInteraction.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

// A missing label fails the check and returns empty text, so the test goes on.
QString LabelText(const QWidget& box, const char* name)
{
    const auto* label = box.findChild<QLabel*>(QLatin1String(name));
    EXPECT_NE(label, nullptr) << name;
    return label ? label->text() : QString();
}

}  // namespace

TEST(AboutBox, ShowsTheVersionBlockAndTheSystem)
{
    RecordingProcessLauncher launcher;
    MakerSites sites = MakerSites::Defaults();
    sites.webHost = QStringLiteral("www.example.com");
    sites.supportEmail = QStringLiteral("help@example.com");
    const VersionBlock block{{4, 2, 8}, QStringLiteral("VorlexII"), QStringLiteral("Copyright (C) Maker"),
                             QStringLiteral("first line\nsecond line\nthird line")};
    TAboutBoxFrm box(nullptr, block, sites, launcher, WindowsVersionText(6, 1));

    EXPECT_EQ(box.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(box.size(), QSize(506, 295));
    // Each of the three numbers is shown as two digits: {4, 2, 8} becomes V04.02.08.
    EXPECT_EQ(LabelText(box, "Version"), QStringLiteral("V04.02.08"));
    EXPECT_EQ(LabelText(box, "ProductName"), QStringLiteral("VorlexII"));
    EXPECT_EQ(LabelText(box, "Copyright"), QStringLiteral("Copyright (C) Maker"));
    EXPECT_EQ(LabelText(box, "WindowsLbl"), QStringLiteral("Windows Seven"));
    EXPECT_EQ(LabelText(box, "Label1"), QStringLiteral("E-mail : "));
    EXPECT_EQ(LabelText(box, "Label2"), QStringLiteral("Web :"));
    EXPECT_TRUE(LabelText(box, "Label3").contains(QStringLiteral("help@example.com")));
    EXPECT_TRUE(LabelText(box, "Label4").contains(QStringLiteral("www.example.com")));
    const auto* memo = box.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->toPlainText().split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("first line"), QStringLiteral("second line"), QStringLiteral("third line")}));
    EXPECT_TRUE(memo->isReadOnly());

    // The "#" passed with the signal does not choose the target. The mail link opens the support
    // address as a mailto: document, and the web link opens the web host.
    emit box.findChild<QLabel*>(QStringLiteral("Label3"))->linkActivated(QStringLiteral("#"));
    emit box.findChild<QLabel*>(QStringLiteral("Label4"))->linkActivated(QStringLiteral("#"));
    ASSERT_EQ(launcher.Calls().size(), 2u);
    EXPECT_EQ(launcher.Calls()[0].kind, RecordingProcessLauncher::Kind::OpenDocument);
    EXPECT_EQ(launcher.Calls()[0].program, QStringLiteral("mailto:help@example.com"));
    EXPECT_EQ(launcher.Calls()[1].program, QStringLiteral("www.example.com"));
}

TEST(AboutBox, TheProgramsOwnBlock)
{
    RecordingProcessLauncher launcher;
    // Without a system text the box shows OperatingSystemText().
    TAboutBoxFrm box(nullptr, ProgramVersionBlock(), MakerSites::Defaults(), launcher);
    EXPECT_EQ(LabelText(box, "Version"), QStringLiteral("V04.02.08"));
    EXPECT_EQ(LabelText(box, "WindowsLbl"), OperatingSystemText());
    EXPECT_FALSE(LabelText(box, "ProductName").isEmpty());
}

TEST(AboutBox, ALinkTheDesktopCannotOpenIsShownWithItsAddress)
{
    RecordingProcessLauncher launcher;
    // With openResult false every open fails, and the box must show the address it tried; the two
    // texts are expected in this order.
    launcher.openResult = false;
    ScriptedInteraction ui;
    MakerSites sites = MakerSites::Defaults();
    sites.webHost = QStringLiteral("www.example.com");
    sites.supportEmail = QStringLiteral("help@example.com");
    TAboutBoxFrm box(nullptr, ProgramVersionBlock(), sites, launcher);
    box.SetInteraction(&ui);
    ui.Expect(QStringLiteral("mailto:help@example.com")).Expect(QStringLiteral("www.example.com"));
    emit box.findChild<QLabel*>(QStringLiteral("Label3"))->linkActivated(QStringLiteral("#"));
    emit box.findChild<QLabel*>(QStringLiteral("Label4"))->linkActivated(QStringLiteral("#"));
    EXPECT_TRUE(ui.AllAnswered());
}
