/*
 * Checks the sounding export. It groups rows whose centre lies near a chosen location into levels,
 * then writes one averaged line per level after a two-line header, into the data's FTextStream.
 * SoundingSurvey builds a TKytral in memory row by row and calls ExportSounding with a
 * TSoundingChoice of location, span and whether non-symmetrical rows are kept. Later tests turn
 * typed dialog entries into that choice, then drive the menu command through TExportCommands, an
 * ExportTestHost and a scripted dialog, checking the saved file and the status texts.
 */
#include "exports/SoundingExport.h"

#include "common/TKytral.h"
#include "exports/ExportCommands.h"
#include "tests/exports/ExportTestHost.h"
#include "tests/support/KeepList.h"
#include "tests/support/RegionalText.h"
#include "tests/support/ScriptedDialog.h"
#include "tests/support/SurveyBuilder.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Position that the case names below put at infinity.
constexpr float kRemote = 99999.99f;

// A survey of single rows, each with its four x positions.
class SoundingSurvey {
public:
    // The data gets the scripted interaction and the geometry options as services, with the middle
    // one left null. The UTM cases set options.longSpacing before any row is added.
    SoundingSurvey() { data.SetServices({&ui, nullptr, &options}); }

    // Appends one record with the four x positions and Rho, and returns its index. code and hasXyz
    // go into ElArray and HasXyz, defaulting to 4 and 1.
    int Add(float a, float b, float m, float n, float rho, int code = 4, int hasXyz = 1)
    {
        TQuintMesure& r = *data.AppendRecord();
        r.ElArray = int16_t(code);
        r.HasXyz = int16_t(hasXyz);
        r.xA = a, r.xB = b, r.xM = m, r.xN = n;
        r.Rho = rho;
        return data.RecordCount() - 1;
    }

    // Wenner quadrupoles of spacing 5, 10 and 15 at the centres 45, 50 and
    // 55; Rho = centre + spacing.
    void WennerLine(float shift = 0.0f)
    {
        for (float centre : {45.0f, 50.0f, 55.0f}) {
            for (float a : {5.0f, 10.0f, 15.0f}) {
                const float c = shift + centre;
                // With spacing a, A and B sit 1.5 a either side of the centre and M and N 0.5 a,
                // so AB/2 = 1.5 a and MN/2 = 0.5 a. For example, a = 5 gives 7.50 and 2.50, and
                // Rho at centre 50 is 55.
                Add(c - 1.5f * a, c + 1.5f * a, c - 0.5f * a, c + 0.5f * a, centre + a, 6);
            }
        }
    }

    QByteArray Export(const TSoundingChoice& choice, char separator = ';', TRowKeepList rows = {})
    {
        // An empty keep list is replaced by one sized to the record count, which the cases rely on
        // to export every row.
        if (rows.empty())
            rows = TRowKeepList(std::size_t(data.RecordCount()));
        ExportSounding(data, rows, choice, separator);
        // ExportSounding writes into the data's FTextStream, so the result is read back from
        // there.
        return data.FTextStream.Bytes();
    }

    ScriptedInteraction ui;
    GeometryOptions options;
    TKytral data;
};

// Builds the expected header: a quoted title with the location and span, then the three column
// names joined by the separator, each line ending in CRLF. For example, ("12.50", "0.75") gives
// the title Sounding location 12.50 / Span 0.75, then AB/2;MN/2;Av.Rho.
QByteArray Header(const char* location, const char* span, char separator = ';')
{
    return QByteArray("\"Sounding location ") + location + " / Span " + span + "\"\r\nAB/2" + separator + "MN/2" +
           separator + "Av.Rho\r\n";
}

}  // namespace

TEST(ExportSounding, WritesOneLinePerLevelOfTheRowsInTheWindow)
{
    const struct {
        const char* what;
        std::function<void(SoundingSurvey&)> build;
        TSoundingChoice choice;
        const char* lines;
        char separator = ';';
    } cases[] = {
        {"symmetric Wenner line at its centre", [](SoundingSurvey& s) { s.WennerLine(); },
         {50.0f, 0.0f, false},
         "7.50;2.50;55.00\r\n15.00;5.00;60.00\r\n22.50;7.50;65.00\r\n"},
        {"a centre beside the location stays out of a span 0",
         [](SoundingSurvey& s) {
             // The first row centres on 50 with AB/2 7.5. The second centres on 50.01 with AB/2
             // (65.01 - 35.01) / 2 = 15, so only a span reaching 0.01 lets it in.
             s.Add(42.5f, 57.5f, 47.5f, 52.5f, 100.0f);
             s.Add(35.01f, 65.01f, 45.01f, 55.01f, 200.0f);
         },
         {50.0f, 0.0f, false}, "7.50;2.50;100.00\r\n"},
        {"the span takes it in",
         [](SoundingSurvey& s) {
             s.Add(42.5f, 57.5f, 47.5f, 52.5f, 100.0f);
             s.Add(35.01f, 65.01f, 45.01f, 55.01f, 200.0f);
         },
         {50.0f, 0.03f, false}, "7.50;2.50;100.00\r\n15.00;5.00;200.00\r\n"},
        {"one level: the mean, AB/2 and MN/2 of its first row",
         [](SoundingSurvey& s) {
             // AB/2 values of 10.5 and 10.8 share a level. The line shows the first row's 10.50
             // and 1.00 with Rho (100 + 200) / 2 = 150.
             s.Add(39.5f, 60.5f, 49.0f, 51.0f, 100.0f);
             s.Add(39.2f, 60.8f, 49.0f, 51.0f, 200.0f);
         },
         {50.0f, 0.0f, false}, "10.50;1.00;150.00\r\n"},
        {"offset 0.0015 left out", [](SoundingSurvey& s) { s.Add(40.0f, 60.0f, 49.0015f, 51.0015f, 100.0f); },
         {50.0f, 0.01f, false}, ""},
        {"offset 0.0015 kept when asked", [](SoundingSurvey& s) { s.Add(40.0f, 60.0f, 49.0015f, 51.0015f, 100.0f); },
         {50.0f, 0.01f, true}, "10.00;1.00;100.00\r\n"},
        {"a row with B at infinity brings no level in but counts in its level's mean",
         [](SoundingSurvey& s) {
             // The row with B at infinity and Rho 300 joins the level of the symmetric row at Rho
             // 100. The single line therefore carries that row's 12.50 and 2.50 with Rho (100 +
             // 300) / 2 = 200.
             s.Add(43.75f, kRemote, 53.75f, 58.75f, 300.0f);
             s.Add(37.5f, 62.5f, 47.5f, 52.5f, 100.0f);
             // Alone at its level.
             s.Add(38.75f, kRemote, 58.75f, 63.75f, 900.0f);
         },
         {50.0f, 0.0f, false}, "12.50;2.50;200.00\r\n"},
        {"UTM positions with Long Spacing",
         [](SoundingSurvey& s) {
             // Long Spacing is set before the rows go in. Without it, the same positions near
             // 500000 give no line at all.
             s.options.longSpacing = true;
             s.WennerLine(500000.0f);
         },
         {500050.0f, 0.0f, false},
         "7.50;2.50;55.00\r\n15.00;5.00;60.00\r\n22.50;7.50;65.00\r\n"},
        {"UTM positions count as remote without it", [](SoundingSurvey& s) { s.WennerLine(500000.0f); },
         {500050.0f, 0.0f, false}, ""},
        {"TAB between the fields", [](SoundingSurvey& s) { s.Add(42.5f, 57.5f, 47.5f, 52.5f, 100.0f); },
         {50.0f, 0.0f, false}, "7.50\t2.50\t100.00\r\n", '\t'},
        {"no row in the window", [](SoundingSurvey& s) { s.WennerLine(); }, {20.0f, 4.0f, false}, ""},
    };
    for (const auto& c : cases) {
        SoundingSurvey survey;
        c.build(survey);
        // The header echoes the choice's location and span to two decimals and uses the case's
        // separator.
        const QByteArray expected = Header(QByteArray::number(c.choice.location, 'f', 2),
                                           QByteArray::number(c.choice.span, 'f', 2), c.separator) +
                                    c.lines;
        EXPECT_EQ(survey.Export(c.choice, c.separator), expected) << c.what;
    }
}

// A raw row of an array without a spacing (code 3) makes the unit spacing 0,
// so every row falls into one level: the sounding has a single line.
TEST(ExportSounding, AKeptRawRowWithoutSpacingPutsEveryRowInOneLevel)
{
    SoundingSurvey survey;
    // These are raw rows (hasXyz 0) of code 4, giving AB/2 values of 4.50 and 9.50. Location 0
    // with span 1000 and keepNonSymmetrical take every row into the window.
    survey.Add(10.0f, 1.0f, 0.0f, 0.0f, 100.0f, 4, 0);
    survey.Add(20.0f, 1.0f, 0.0f, 0.0f, 200.0f, 4, 0);
    survey.Add(0.0f, 0.0f, 0.0f, 0.0f, 600.0f, 3, 0);
    const TSoundingChoice everywhere{0.0f, 1000.0f, true};
    EXPECT_EQ(survey.Export(everywhere, ';', KeepList({true, true, false})),
              Header("0.00", "1000.00") + "4.50;0.00;100.00\r\n9.50;0.00;200.00\r\n");
    // With the code-3 row kept, all three rows form one level: AB/2 and MN/2 come from the first
    // row, and Rho is (100 + 200 + 600) / 3 = 300.
    EXPECT_EQ(survey.Export(everywhere, ';', KeepList({true, true, true})),
              Header("0.00", "1000.00") + "4.50;0.00;300.00\r\n");
}

TEST(ExportSounding, TheTypedNumbersFollowTheRegionAndTheFileCarriesAPoint)
{
    EXPECT_TRUE(SoundingEntriesConvert({}));
    // Regional writes the numbers in the region's own form. The converted choice still holds 12.5
    // and 0.75, and the header written from it uses a point.
    const TSoundingEntries typed{Regional("12.5"), Regional("0.75"), true};
    ASSERT_TRUE(SoundingEntriesConvert(typed));
    const TSoundingChoice choice = SoundingChoiceOf(typed);
    EXPECT_EQ(choice.location, 12.5f);
    EXPECT_EQ(choice.span, 0.75f);
    EXPECT_TRUE(choice.keepNonSymmetrical);
    SoundingSurvey survey;
    // A survey with no records yields only the header.
    EXPECT_EQ(survey.Export(choice), Header("12.50", "0.75"));

    // A location that is not a number and an empty span each fail the check, and SoundingChoiceOf
    // throws NumberError for them instead of returning a choice.
    for (const TSoundingEntries& bad : {TSoundingEntries{QStringLiteral("abc"), QStringLiteral("0"), false},
                                        TSoundingEntries{QStringLiteral("0"), QString(), false}}) {
        EXPECT_FALSE(SoundingEntriesConvert(bad));
        EXPECT_THROW(SoundingChoiceOf(bad), NumberError);
    }
}

namespace {

class SoundingCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Eight electrodes 5 apart, array code 7, two levels. saved is cleared so the tests can
        // see an export leave it false, and the TAB separator shows up in the expected header.
        host.Load(SurveyBuilder().Electrodes(8, 5.0f).Array(7).Levels(2).Build());
        host.saved = false;
        host.separator = '\t';
    }

    QTemporaryDir dir;
    ExportTestHost host;
    ScriptedDialog<TSoundingEntries> dialog;
    // Declared after host and dialog, so both exist when the commands are built with them.
    TExportCommands commands{host, dialog};
};

}  // namespace

TEST_F(SoundingCommand, CancelEndsBeforeAnything)
{
    // The dialog is scripted to cancel. No status text, no bytes in the stream, no file dialog and
    // no event pumping may follow.
    dialog.answer = [](TSoundingEntries&) { return false; };
    commands.SoundingClick();
    EXPECT_TRUE(host.statusChanges.isEmpty());
    EXPECT_EQ(host.data->FTextStream.Size(), 0);
    EXPECT_TRUE(host.ui.FileDialogsShown().empty());
    EXPECT_EQ(host.pumps, 0);
}

TEST_F(SoundingCommand, EachRunStartsFromAFreshDialogAndLeavesTheSavedMark)
{
    // Wenner electrodes 5 m apart: the second centre of level 1 is at 12.5.
    dialog.answer = [](TSoundingEntries& entries) {
        entries.location = Regional("12.5");
        entries.span = QStringLiteral("1");
        return true;
    };
    // The target has no extension, and the saved file is expected at the target plus .txt, the
    // dialog's default extension.
    const QString target = dir.filePath(QStringLiteral("sounding"));
    host.ui.ExpectSave(target);
    commands.SoundingClick();
    host.ui.ExpectSave(target);
    commands.SoundingClick();

    // Both runs were offered "0", "0" and false even though the first answer set 12.5, so the
    // dialog starts from fresh entries each time.
    ASSERT_EQ(dialog.shown.size(), 2u);
    for (const TSoundingEntries& offered : dialog.shown) {
        EXPECT_EQ(offered.location, QStringLiteral("0"));
        EXPECT_EQ(offered.span, QStringLiteral("0"));
        EXPECT_FALSE(offered.keepNonSymmetrical);
    }
    const FileDialog& shown = host.ui.FileDialogsShown().back();
    EXPECT_EQ(shown.defaultExtension, QStringLiteral("txt"));
    EXPECT_EQ(shown.fileTypeIndex, 9);
    QFile file(target + QStringLiteral(".txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith(Header("12.50", "1.00", '\t'))) << text.constData();
    // Two header lines plus one data line give three line feeds.
    EXPECT_EQ(text.count('\n'), 3) << "one level at 12.5";
    EXPECT_FALSE(host.saved);
    // Each run sets the in-progress text and then clears it, and neither run pumps events.
    EXPECT_EQ(host.statusChanges, QStringList({ExportText::InProgress, QString(), ExportText::InProgress, QString()}));
    EXPECT_EQ(host.pumps, 0);
    EXPECT_TRUE(host.ui.AllAnswered());
}

TEST_F(SoundingCommand, ANumberThatDoesNotConvertEndsBeforeTheStatusText)
{
    dialog.answer = [](TSoundingEntries& entries) {
        entries.span = QStringLiteral("abc");
        return true;
    };
    // The failing span throws NumberError out of SoundingClick before any status text is set or
    // any file dialog is shown.
    EXPECT_THROW(commands.SoundingClick(), NumberError);
    EXPECT_TRUE(host.statusChanges.isEmpty());
    EXPECT_TRUE(host.ui.FileDialogsShown().empty());
}
