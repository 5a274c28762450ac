/*
 * Tests the help lookup: the fixed topic list and the page each topic maps to, the pages shipped
 * in the help source folder, the fall-back when pages or folders are missing, and ShowHelp.
 * ShowHelp hands a page to the process launcher set by SetHelpService. The page tests read the
 * real help files from the folder the build names in VORLEX_HELP_SOURCE_DIR. The fall-back test
 * builds its own folders in a temporary directory.
 */
#include "platform/Help.h"
#include "tests/support/RecordingProcessLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kHelpSource = QStringLiteral(VORLEX_HELP_SOURCE_DIR);

// Creates an empty file, or empties an existing one. As with any fatal assertion in a helper, a
// failed open only returns from Touch, and the calling test goes on.
void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

}  // namespace

TEST(Help, EveryTopicTheProgramUsesHasItsPage)
{
    // This list must equal HelpTopics() exactly and in the same order, and each topic must map to
    // its own page other than the index.
    const QList<int> used = {100, 500, 700, 900, 1000, 1400, 1500, 1600, 1700, 1800, 1900,
                             2000, 2100, 2200, 2300, 2400, 2500, 2600};
    EXPECT_EQ(HelpTopics(), used);
    QStringList pages;
    for (int topic : used) {
        const QString page = HelpPageName(topic);
        EXPECT_NE(page, kHelpIndexPage) << topic;
        EXPECT_FALSE(pages.contains(page)) << topic << " shares a page";
        pages.append(page);
        EXPECT_EQ(HelpPagePath(kHelpSource, topic), QDir(kHelpSource).filePath(page)) << topic;
    }
}

TEST(Help, EveryLinkOfThePagesLeadsToAPage)
{
    const QDir folder(kHelpSource);
    // The value of each href or src is taken up to its first '#', and a value that starts with '#'
    // gives no match. Every target found must exist beside the page.
    const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"#]+)\""));
    QStringList linkedFromIndex;
    for (const QString& name : folder.entryList({QStringLiteral("*.html")})) {
        QFile page(folder.filePath(name));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(page.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("<title>"))) << name.toStdString();
        for (const QRegularExpressionMatch& m : link.globalMatch(text)) {
            EXPECT_TRUE(QFile::exists(folder.filePath(m.captured(1))))
                << name.toStdString() << " links to " << m.captured(1).toStdString();
            if (name == kHelpIndexPage)
                linkedFromIndex.append(m.captured(1));
        }
    }
    // Every topic's page must be reachable from the index page.
    for (int topic : HelpTopics())
        EXPECT_TRUE(linkedFromIndex.contains(HelpPageName(topic))) << "the index lists topic " << topic;
}

TEST(Help, MissingPagesFallBackToTheIndexAndMissingHelpToNothing)
{
    QTemporaryDir dir;
    const QString full = dir.filePath(QStringLiteral("full"));
    const QString indexOnly = dir.filePath(QStringLiteral("indexonly"));
    const QString empty = dir.filePath(QStringLiteral("empty"));
    for (const QString& folder : {full, indexOnly, empty})
        ASSERT_TRUE(QDir().mkpath(folder));
    Touch(full + QStringLiteral("/index.html"));
    Touch(full + QStringLiteral("/value-filter.html"));
    Touch(indexOnly + QStringLiteral("/index.html"));

    // In the full folder only the index and topic 1600's page exist. So 1600 gets its page, while
    // 100 (whose page is absent here), an unknown 12345 and -1 fall back to the index. With no
    // index, no folder or an empty folder name, the result is empty.
    const struct {
        QString folder;
        int topic;
        QString expected;
    } cases[] = {
        {full, 1600, full + QStringLiteral("/value-filter.html")},
        {full, 100, full + QStringLiteral("/index.html")},
        {full, 12345, full + QStringLiteral("/index.html")},
        {full, -1, full + QStringLiteral("/index.html")},
        {indexOnly, 1600, indexOnly + QStringLiteral("/index.html")},
        {empty, 1600, QString()},
        {dir.filePath(QStringLiteral("absent")), 100, QString()},
        {QString(), 100, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelpPagePath(c.folder, c.topic), c.expected) << c.folder.toStdString() << " " << c.topic;
}

TEST(Help, ShowHelpOpensThePageInTheBrowser)
{
    RecordingProcessLauncher launcher;
    ShowHelp(100);  // before the program sets the help up: nothing, and no crash
    SetHelpService(&launcher, kHelpSource);
    ShowHelp(1900);
    // A folder that does not exist yields no path, so this ShowHelp launches nothing; only the
    // earlier 1900 call is recorded.
    SetHelpService(&launcher, QStringLiteral("/nonexistent/help"));
    ShowHelp(1900);
    // Clears the global help service so later tests do not reach this launcher.
    SetHelpService(nullptr, QString());
    ASSERT_EQ(launcher.Calls().size(), 1u);
    EXPECT_EQ(launcher.Calls()[0].kind, RecordingProcessLauncher::Kind::OpenDocument);
    EXPECT_EQ(launcher.Calls()[0].program, QDir(kHelpSource).filePath(QStringLiteral("average-despike.html")));
    EXPECT_EQ(DefaultHelpFolder(), QCoreApplication::applicationDirPath() + QStringLiteral("/help"));
}
