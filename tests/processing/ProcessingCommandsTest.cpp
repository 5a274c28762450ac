/*
 * Tests the processing commands of TProcessingCommands against a HeadlessHost, which records
 * prompts, refreshes, saved marks and long operations instead of showing a window. RecordState
 * flattens the records, the changed marks and the Cole-Cole entries into one byte string, so
 * comparing two snapshots shows whether a command left the data untouched. The guard test walks
 * every handler through three host states. The other tests check single commands: rejections,
 * rounding, Cole-Cole fitting, swaps and a few transforms. The last two tests cover the free
 * functions SegmentLength and RoundingStep, which read typed text.
 */
#include "processing/ProcessingCommands.h"

#include "common/TKytralVorlex.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/KeepList.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SurveyBuilder.h"

#include <QByteArray>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

using Handler = TProcessingCommands::THandler;

// Everything a command could change in the records: their bytes, the changed
// marks and the Cole-Cole values.
QByteArray RecordState(const TKytral& data)
{
    // Record bytes come first, then RecordCount bytes of changed marks, then RecordCount Cole-Cole
    // entries, so nothing past the last row enters the comparison.
    QByteArray state;
    for (int row = 0; row < data.RecordCount(); ++row)
        state.append(reinterpret_cast<const char*>(data.Record(row)), sizeof(TQuintMesure));
    state.append(reinterpret_cast<const char*>(data.FChanged.data()), data.RecordCount());
    state.append(reinterpret_cast<const char*>(data.FColeCole.data()),
                 qsizetype(sizeof(TColeColeEntry)) * data.RecordCount());
    return state;
}

std::vector<bool> Marks(const TKytral& data)
{
    // Copies only the first RecordCount marks, so the result can be compared with a vector sized
    // to the rows.
    return std::vector<bool>(data.FChanged.begin(), data.FChanged.begin() + data.RecordCount());
}

// A survey of a few rows with IP windows, every row kept.
std::unique_ptr<TKytral> SmallSurvey()
{
    return SurveyBuilder().Electrodes(6, 5.0f).Levels(2).IpWindows(20, 40.0f).Build();
}

class ProcessingCommandsTest : public ::testing::Test {
protected:
    // Calls a handler given as a member pointer on the fixture's commands object.
    void Run(Handler handler) { (commands.*handler)(); }

    HeadlessHost host;
    // commands takes host by reference in its initializer, so host must stay declared before it.
    TProcessingCommands commands{host};
};

// ---- The guard ----

TEST_F(ProcessingCommandsTest, EveryCommandNeedsALoadedDataSet)
{
    // NoData leaves the host empty. DeviceType0 loads the survey but sets the device type to
    // Kytral, and only the duplicate removal still runs on that. Loaded is the plain survey, where
    // every command runs.
    enum class State { NoData, DeviceType0, Loaded };
    struct Command {
        const char* name;
        Handler handler;
        // The prompts it shows before its guard, and once the guard holds.
        std::function<void(ScriptedInteraction&)> before;
        std::function<void(ScriptedInteraction&)> withData;
        // The duplicate removal takes any data set.
        bool wholeSet = false;
        // The automatic filter shows each of its three stages.
        int refreshes = 1;
    };
    // Answers no prompt; used by commands that ask nothing at that stage.
    const auto none = [](ScriptedInteraction&) {};
    const Command commandsTable[] = {
        {"AbsoluteRhoValue1Click", &TProcessingCommands::AbsoluteRhoValue1Click, none, none},
        {"Rejectgapfiller1Click", &TProcessingCommands::Rejectgapfiller1Click, none, none},
        {"Ignoreoverloaddata1Click", &TProcessingCommands::Ignoreoverloaddata1Click, none, none},
        {"Reversetransmitterpolarity1Click", &TProcessingCommands::Reversetransmitterpolarity1Click, none, none},
        {"IpFilteringCompensationClick", &TProcessingCommands::IpFilteringCompensationClick, none,
         [](ScriptedInteraction& ui) { ui.Expect(QStringLiteral("IP compensation filter"), IdNo); }},
        {"Sorttable1Click", &TProcessingCommands::Sorttable1Click, none, none, true},
        {"SwapXYnodespacing1Click", &TProcessingCommands::SwapXYnodespacing1Click, none, none},
        {"SwapABClick", &TProcessingCommands::SwapABClick, none, none},
        {"SwapMNClick", &TProcessingCommands::SwapMNClick, none, none},
        {"Roundnodespacing1Click", &TProcessingCommands::Roundnodespacing1Click,
         [](ScriptedInteraction& ui) { ui.ExpectInput(ProcessingText::RoundingPrompt, QStringLiteral("1")); }, none},
        {"ComputeColeColeparameters1Click", &TProcessingCommands::ComputeColeColeparameters1Click, none,
         [](ScriptedInteraction& ui) { ui.Expect(ProcessingText::ColeColeQuestion, IdNo); }},
        {"Oskaaverage1Click", &TProcessingCommands::Oskaaverage1Click, none, none, false, 3},
        {"LatLongtoDisatnce1Click", &TProcessingCommands::LatLongtoDisatnce1Click,
         [](ScriptedInteraction& ui) { ui.ExpectInput(ProcessingText::TrackPrompt, QStringLiteral("50.9")); }, none},
        {"Recalage1Click", &TProcessingCommands::Recalage1Click,
         [](ScriptedInteraction& ui) { ui.ExpectInput(ProcessingText::MidpointPrompt, QStringLiteral("0")); }, none},
    };
    // Fails as soon as Handlers() lists a command that has no row here, so no command escapes the
    // guard check.
    ASSERT_EQ(std::size(commandsTable), TProcessingCommands::Handlers().size());

    for (const Command& command : commandsTable) {
        for (State state : {State::NoData, State::DeviceType0, State::Loaded}) {
            SCOPED_TRACE(testing::Message() << command.name << " in state " << int(state));
            // A fresh host and commands object for each state, so prompts and counters from one
            // run cannot leak into the next.
            HeadlessHost host;
            TProcessingCommands commands(host);
            if (state != State::NoData) {
                host.Load(SmallSurvey());
                if (state == State::DeviceType0)
                    host.data->FDeviceType = DeviceType::Kytral;
            }
            // Snapshot taken before the handler runs, so a command that stops at its guard can be
            // shown to have changed no byte.
            const QByteArray before = host.data ? RecordState(*host.data) : QByteArray();
            // The before prompts are queued in every state, because those commands ask before they
            // check for data. The withData prompts are queued only when the data is loaded.
            command.before(host.ui);
            // Example: Sorttable1Click is wholeSet, so in DeviceType0 it still runs and expects
            // saved false and one refresh. IpFilteringCompensationClick in DeviceType0 expects
            // saved true, no refresh and an unchanged snapshot.
            const bool runs = state == State::Loaded || (state == State::DeviceType0 && command.wholeSet);
            if (state == State::Loaded)
                command.withData(host.ui);

            (commands.*command.handler)();

            // Every queued prompt must have been shown, including the before prompts of commands
            // that then stop at the guard.
            EXPECT_TRUE(host.ui.AllAnswered());
            // A command that runs leaves the data unsaved; one that stops leaves the saved mark
            // set.
            EXPECT_EQ(host.saved, !runs);
            // Oskaa1Click refreshes three times, once per stage; every other running command
            // refreshes once.
            EXPECT_EQ(host.refreshes, runs ? command.refreshes : 0);
            if (!runs && host.data) {
                EXPECT_EQ(RecordState(*host.data), before);
            }
            // The work, the refresh and the saved mark all came inside the
            // window's long operation, where no other command can start.
            for (bool busy : host.refreshedWhileBusy)
                EXPECT_TRUE(busy);
            for (bool busy : host.savedWhileBusy)
                EXPECT_TRUE(busy);
        }
    }
}

// ---- Marks and keep flags ----

TEST_F(ProcessingCommandsTest, RejectionsUnkeepTheirRowsAndMarkOnlyGapFillers)
{
    // Row 1 is a gap filler, row 2 overloaded, row 3 both and unkept by the
    // user before; row 0 still carries the mark of an earlier command.
    host.Load(SmallSurvey());
    TKytral& data = *host.data;
    // Resets the status, ignore flag and mark of every row before each case, so both cases start
    // from the same survey.
    const auto setUp = [&] {
        for (int row = 0; row < data.RecordCount(); ++row) {
            data.Record(row)->Status = {};
            data.Record(row)->Ignored = 0;
            data.FChanged[std::size_t(row)] = false;
        }
        data.Record(1)->Status.SetGapFiller(true);
        data.Record(2)->Status.SetOverload(true);
        data.Record(3)->Status.SetGapFiller(true);
        data.Record(3)->Status.SetOverload(true);
        data.FChanged[0] = true;
        host.Load(std::move(host.data));
        host.rows[3].Kept = false;
    };
    struct Case {
        const char* name;
        Handler handler;
        int rejected;
        bool marked;
    };
    const Case cases[] = {
        {"Reject gapfiller", &TProcessingCommands::Rejectgapfiller1Click, 1, true},
        {"Reject overload data", &TProcessingCommands::Ignoreoverloaddata1Click, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUp();
        const int rows = host.data->RecordCount();
        Run(c.handler);

        // Row 3 carries both flags but was unkept already, so neither command marks it. The mark
        // left on row 0 is expected to be gone in both cases. Only Reject gapfiller marks its
        // rejected row.
        std::vector<bool> kept(std::size_t(rows), true);
        kept[std::size_t(c.rejected)] = false;
        kept[3] = false;
        std::vector<bool> marks(std::size_t(rows), false);
        marks[std::size_t(c.rejected)] = c.marked;
        EXPECT_EQ(KeptFlags(host.rows), kept);
        EXPECT_EQ(Marks(*host.data), marks);
        EXPECT_EQ(host.data->Record(3)->Ignored, 1) << "unkept before, and still ignored";
        EXPECT_FALSE(host.saved);
    }
}

// ---- Rounding ----

TEST_F(ProcessingCommandsTest, RoundingSnapsTheCoordinatesToTheStepTyped)
{
    struct Case {
        std::optional<QString> answer;
        // xA of the two rows afterwards; nothing when the command changes nothing.
        std::optional<std::pair<float, float>> rounded;
        bool inputError;
    };
    // Step 0.5 snaps 1.26 to 1.5 and -1.26 to -1.5. Text that is no number, even empty text, gives
    // step 1, so the values become 1.0 and -1.0. Zero, negative and out-of-float steps show an
    // input error and change nothing. Cancel ends silently.
    const Case cases[] = {
        {QStringLiteral("0.5"), std::pair{1.5f, -1.5f}, false},
        {QStringLiteral("abc"), std::pair{1.0f, -1.0f}, false},
        {QStringLiteral(""), std::pair{1.0f, -1.0f}, false},
        {QStringLiteral("0"), std::nullopt, true},
        {QStringLiteral("-2"), std::nullopt, true},
        // A number, but none a float can hold.
        {QStringLiteral("1e39"), std::nullopt, true},
        {std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or(QStringLiteral("(Cancel)")).toStdString());
        HeadlessHost host;
        TProcessingCommands commands(host);
        host.Load(SurveyBuilder().Electrodes(6, 5.0f).Levels(1).Build());
        host.data->Record(0)->xA = 1.26f;
        host.data->Record(1)->xA = -1.26f;
        // The marks of the command before this one.
        host.data->FChanged[2] = true;
        // The snapshot includes that mark, so the unchanged cases also prove that the earlier mark
        // survives when nothing is rounded.
        const QByteArray before = RecordState(*host.data);
        host.ui.ExpectInput(ProcessingText::RoundingPrompt, c.answer);
        if (c.inputError)
            host.ui.Expect(ProcessingText::InputError);

        commands.Roundnodespacing1Click();

        EXPECT_TRUE(host.ui.AllAnswered());
        // Whenever values are rounded the data is expected unsaved; when nothing changes it stays
        // saved with no refresh.
        if (c.rounded) {
            EXPECT_FLOAT_EQ(host.data->Record(0)->xA, c.rounded->first);
            EXPECT_FLOAT_EQ(host.data->Record(1)->xA, c.rounded->second);
            EXPECT_FALSE(host.saved);
        } else {
            EXPECT_EQ(RecordState(*host.data), before);
            EXPECT_TRUE(host.saved);
            EXPECT_EQ(host.refreshes, 0);
        }
    }
}

TEST_F(ProcessingCommandsTest, RoundingRecomputesRhoFromTheNewPositions)
{
    host.Load(SurveyBuilder().Electrodes(6, 5.0f).Levels(1).Build());
    TQuintMesure& r = *host.data->Record(0);
    // Shifting B by 0.4 takes it off the whole-number grid, so rounding to 1 moves it. Rho is then
    // expected to be the new geometric factor times Vp over In, here k * 10 / 100, replacing the
    // planted 1.0.
    r.xB += 0.4f;
    r.Vp = 10.0f;
    r.In = 100.0f;
    r.Rho = 1.0f;
    host.ui.ExpectInput(ProcessingText::RoundingPrompt, QStringLiteral("1"));

    commands.Roundnodespacing1Click();

    const float k = float(host.data->GetGeometricFactor(0));
    EXPECT_FLOAT_EQ(r.Rho, k * 10.0f / 100.0f);
    EXPECT_TRUE(host.data->FChanged[0]);
}

// ---- Cole-Cole ----

TEST_F(ProcessingCommandsTest, ColeColeAnswersDecideTheValuesOfUnkeptRows)
{
    const TColeColeEntry earlier{1.0f, 2.0f, 3.0f};
    struct Case {
        int answer;
        bool fits;
        bool unkeptCleared;
    };
    // Yes fits the kept rows and clears the unkept row's entry. No fits but leaves the earlier
    // entry of the unkept row. Cancel fits nothing and leaves the data saved.
    const Case cases[] = {{IdYes, true, true}, {IdNo, true, false}, {IdCancel, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        HeadlessHost host;
        TProcessingCommands commands(host);
        host.Load(SmallSurvey());
        host.rows[1].Kept = false;
        host.data->FColeCole[1] = earlier;
        host.ui.Expect(ProcessingText::ColeColeQuestion, c.answer);

        commands.ComputeColeColeparameters1Click();

        ASSERT_TRUE(host.ui.AllAnswered());
        // The question must be the first message shown, with this caption, no icon and Yes, No and
        // Cancel.
        const MessageRequest& question = host.ui.Shown().front();
        EXPECT_EQ(question.caption, ProcessingText::ColeColeCaption);
        EXPECT_EQ(question.icon, MessageIcon::None);
        EXPECT_EQ(question.buttons, MessageButtons::YesNoCancel);

        const TColeColeEntry& unkept = host.data->FColeCole[1];
        EXPECT_EQ(unkept.Tau == 0.0f && unkept.M == 0.0f && unkept.Rms == 0.0f, c.unkeptCleared);
        EXPECT_EQ(host.data->FColeCole[0].Tau != 0.0f, c.fits) << "the kept rows are fitted";
        EXPECT_EQ(host.saved, !c.fits);
        // After a fit the panel has been shown once and is hidden again at the end. Row 1 is still
        // unkept whatever the answer.
        EXPECT_EQ(host.panelShows, c.fits ? 1 : 0);
        EXPECT_FALSE(host.panelShown);
        EXPECT_FALSE(host.rows[1].Kept);
    }
}

TEST_F(ProcessingCommandsTest, ColeColePanelShowsWhileFittingAndGoesOnFailure)
{
    host.Load(SmallSurvey());
    host.ui.Expect(ProcessingText::ColeColeQuestion, IdNo);
    QString messageWhileFitting;
    // Records the panel message in the middle of the fit, then throws at position 2 so the fit
    // fails partway through.
    host.progress.onPosition = [&](int position) {
        messageWhileFitting = host.panelMessage;
        if (position == 2)
            throw std::runtime_error("fit failed");
    };

    // The exception leaves the command. Afterwards the panel must be hidden, the data still saved
    // and busyDepth back at 0, so the long operation unwinds on failure.
    EXPECT_THROW(commands.ComputeColeColeparameters1Click(), std::runtime_error);

    EXPECT_EQ(messageWhileFitting, ProcessingText::PleaseWait);
    EXPECT_FALSE(host.panelShown);
    EXPECT_TRUE(host.saved) << "no commit after a failure";
    EXPECT_EQ(host.busyDepth, 0);
}

// ---- Swaps ----

TEST_F(ProcessingCommandsTest, SwapsNeedPositionsInTheFirstRecord)
{
    host.Load(SmallSurvey());
    // With HasXyz 0 on the first record, all three swaps stop before any long operation: the
    // snapshot stays equal and longRuns stays 0.
    host.data->Record(0)->HasXyz = 0;
    const QByteArray before = RecordState(*host.data);

    for (Handler swap : {&TProcessingCommands::SwapXYnodespacing1Click, &TProcessingCommands::SwapABClick,
                         &TProcessingCommands::SwapMNClick})
        Run(swap);

    EXPECT_EQ(RecordState(*host.data), before);
    EXPECT_EQ(host.longRuns, 0);
    EXPECT_TRUE(host.saved);
}

TEST_F(ProcessingCommandsTest, SwappingTwiceGivesTheRecordsBack)
{
    host.Load(SmallSurvey());
    const QByteArray before = RecordState(*host.data);
    for (Handler swap : {&TProcessingCommands::SwapXYnodespacing1Click, &TProcessingCommands::SwapABClick,
                         &TProcessingCommands::SwapMNClick}) {
        Run(swap);
        EXPECT_NE(RecordState(*host.data), before);
        Run(swap);
        EXPECT_EQ(RecordState(*host.data), before);
    }
    EXPECT_FALSE(host.saved);
    // Reloading from the stream image gives the same bytes, so each swap also rewrote that image
    // along with the records.
    host.data->LoadFromStream();
    EXPECT_EQ(RecordState(*host.data), before) << "the image holds the records as they are now";
}

TEST_F(ProcessingCommandsTest, ASwapThatFailsSaysInputError)
{
    host.Load(SmallSurvey());
    // Makes the refresh after the swap throw. The command is expected to report InputError itself
    // and leave the saved mark set.
    host.refreshThrows = true;
    host.ui.Expect(ProcessingText::InputError);

    commands.SwapABClick();

    EXPECT_TRUE(host.ui.AllAnswered());
    EXPECT_TRUE(host.saved) << "the commit did not finish";
}

// ---- The other single commands ----

TEST_F(ProcessingCommandsTest, IpCompensationAnsweredNoStillMarksTheDataUnsaved)
{
    host.Load(SmallSurvey());
    // A nonzero Mdly gives the filter something it could change. Answering No leaves M as it was,
    // yet the data becomes unsaved.
    host.data->Record(0)->Mdly = 20.0f;
    const float m = host.data->Record(0)->M;
    host.ui.Expect(QStringLiteral("IP compensation filter"), IdNo);

    commands.IpFilteringCompensationClick();

    EXPECT_EQ(host.data->Record(0)->M, m);
    EXPECT_FALSE(host.saved);
}

TEST_F(ProcessingCommandsTest, AbsoluteRhoAndPolarityChangeOnlyKeptRows)
{
    host.Load(SmallSurvey());
    TKytral& data = *host.data;
    data.Record(0)->Rho = -50.0f;
    data.Record(1)->Rho = -60.0f;
    // Row 1 is unkept, so it keeps its negative Rho and its clear mark through both commands. Row
    // 0 goes from -50 to 50 and then back to -50.
    host.rows[1].Kept = false;

    commands.AbsoluteRhoValue1Click();
    EXPECT_EQ(data.Record(0)->Rho, 50.0f);
    EXPECT_EQ(data.Record(1)->Rho, -60.0f);

    host.rows[1].Kept = false;
    commands.Reversetransmitterpolarity1Click();
    EXPECT_EQ(data.Record(0)->Rho, -50.0f);
    EXPECT_EQ(data.Record(1)->Rho, -60.0f);
    EXPECT_TRUE(data.FChanged[0]);
    EXPECT_FALSE(data.FChanged[1]);
}

TEST_F(ProcessingCommandsTest, TheSpacingTransformSwitchesLongSpacingOff)
{
    host.Load(SmallSurvey());
    TQuintMesure& raw = *host.data->Record(1);
    // Row 1 gets no positions and a Wenner profile array. The transform is expected to give it
    // positions, switch long spacing off and leave the data unsaved.
    raw.HasXyz = 0;
    raw.ElArray = ElectrodeArray::WennerProfile;
    host.geometry.longSpacing = true;

    commands.TransformspacingXYZ1Click();

    EXPECT_EQ(raw.HasXyz, 1);
    EXPECT_FALSE(host.LongSpacing());
    EXPECT_FALSE(host.saved) << "a freshly opened file is unsaved after the transform";
}

TEST_F(ProcessingCommandsTest, MidpointCommandEndsSilentlyOnATextThatIsNoNumber)
{
    host.Load(SmallSurvey());
    const QByteArray before = RecordState(*host.data);
    // Neither a text that is no number nor Cancel shows a message, changes a byte, refreshes or
    // clears the saved mark.
    for (const std::optional<QString>& answer : {std::optional<QString>(QStringLiteral("x")), std::optional<QString>()}) {
        host.ui.ExpectInput(ProcessingText::MidpointPrompt, answer);
        commands.Recalage1Click();
    }
    EXPECT_TRUE(host.ui.AllAnswered());
    EXPECT_TRUE(host.ui.Shown().empty());
    EXPECT_EQ(RecordState(*host.data), before);
    EXPECT_TRUE(host.saved);
    EXPECT_EQ(host.refreshes, 0);
}

TEST(SegmentLength, IsTheFloatTypedTruncatedAndHeldInTheIntRange)
{
    const struct {
        const char* text;
        int length;
    } cases[] = {{"50.9", 50},   {"-3", -3},  {"x", 100}, {"", 100}, {"1e12", std::numeric_limits<int>::max()},
                 {"-1e12", std::numeric_limits<int>::min()}, {"-0.5", 0}, {"1e300", std::numeric_limits<int>::max()}};
    for (const auto& c : cases)
        EXPECT_EQ(SegmentLength(QString::fromLatin1(c.text)), c.length) << c.text;
}

TEST(RoundingStep, TextThatIsNoNumberGivesOne)
{
    const struct {
        const char* text;
        float step;
    } cases[] = {{"0.5", 0.5f}, {" 2 ", 2.0f}, {"abc", 1.0f}, {"", 1.0f}, {"inf", 1.0f}, {"nan", 1.0f}, {"-2", -2.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundingStep(QString::fromLatin1(c.text)), c.step) << c.text;
}

}  // namespace
