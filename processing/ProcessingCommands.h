#pragma once

#include "common/TKytral.h"
#include "processing/ProcessingFrame.h"
#include "processing/ProcessingHost.h"

#include <QString>
#include <span>
#include <utility>

// The fixed texts of the processing commands.
namespace ProcessingText {
inline const QString InputError = QStringLiteral("Input error");
inline const QString PleaseWait = QStringLiteral("Please wait during processing ...");
inline const QString RoundingCaption = QStringLiteral("Merge node spacing");
inline const QString RoundingPrompt = QStringLiteral("Rounding value:");
inline const QString RoundingDefault = QStringLiteral("1");
inline const QString TrackCaption = QStringLiteral("Adjust X and Z along GPS track");
inline const QString TrackPrompt = QStringLiteral("Enter the segment length to split the track (m)");
inline const QString TrackDefault = QStringLiteral("100");
inline const QString MidpointCaption = QStringLiteral("Adjust GPS position of midpoint");
inline const QString MidpointPrompt = QStringLiteral("Enter the first X position of the GPS :");
inline const QString MidpointDefault = QStringLiteral("0");
inline const QString ColeColeQuestion = QStringLiteral("Compute Cole-Cole parameters and clear unvalidated point");
inline const QString ColeColeCaption =
    QStringLiteral("Warning : Erroneous data may appear if less than 10 IP windows are used");
}  // namespace ProcessingText

// The kept rows that still hold raw spacing values become positions;
// "Long Spacing ( or UTM )" goes off when the transform switched it off.
TKytral::SpacingTransformResult TransformSpacing(TDataSetHost& host, TKytral& data, const TRowKeepList& rows);

// The spacing transform that ends every open: the kept rows that still hold
// raw spacing values become positions, "Long Spacing ( or UTM )" goes off when
// the transform switched it off, and the data set is committed (so a freshly
// opened file is unsaved). rightAfterParse tells that nothing touched the
// records since the data set parsed its image (an open): when the transform
// converts no row of an image the parse found canonical, the image already
// holds the records and is not written again.
void RunSpacingTransform(TDataSetHost& host, bool rightAfterParse = false);

// The rounding step typed in: a text that is not a number gives 1, as it
// always did; a step that is no positive finite number is refused later, by
// the data set.
float RoundingStep(const QString& text);

// The segment length typed in, in whole metres: a text that is no number
// gives 100; the value is taken as a float, then truncated toward zero, and
// one beyond the range of an int is held at its end.
int SegmentLength(const QString& text);

// The Processing and Advanced commands that have no dialog of their own.
// Each does nothing without a loaded data set, and runs its work inside the
// window's long operation.
class TProcessingCommands {
public:
    using THandler = void (TProcessingCommands::*)();

    explicit TProcessingCommands(TProcessingHost& host) : m_host(host), m_frame(host) {}

    void TransformspacingXYZ1Click();
    void AbsoluteRhoValue1Click();
    void Rejectgapfiller1Click();
    void Ignoreoverloaddata1Click();
    void Reversetransmitterpolarity1Click();
    // The data set asks first; No changes no value but still commits.
    void IpFilteringCompensationClick();
    // "Remove duplicate automatically": over the keep list as it is.
    void Sorttable1Click();
    // The swaps run only when the first record holds positions; any failure
    // shows "Input error".
    void SwapXYnodespacing1Click();
    void SwapABClick();
    void SwapMNClick();
    // Asks for the step first; a step the data set refuses shows "Input error"
    // and changes nothing.
    void Roundnodespacing1Click();
    // Asks whether the unkept rows lose their Cole-Cole values (Cancel ends),
    // then fits the kept rows under the busy panel.
    void ComputeColeColeparameters1Click();
    // "Automatic filtering", with the settings of "Filter.ini" in the
    // program's folder, read afresh at each run.
    void Oskaaverage1Click();
    // "Adjust X, Z along GPS track...": the along-track distances of the kept
    // rows from their GPS positions, the track split by the length asked.
    void LatLongtoDisatnce1Click();
    // "Adjust GPS position of midpoint....": every record's GPS position and
    // heights moved to its mid point from the first GPS x asked. A text that
    // is no number, and any failure of the work, end it without a word.
    void Recalage1Click();

    // The handlers above by the names the window's command table gives them
    // (the spacing transform has no command of its own: every open runs it).
    static std::span<const std::pair<const char*, THandler>> Handlers();

private:
    void Swap(TProcessingFrame::TOperation swap);

    TProcessingHost& m_host;
    TProcessingFrame m_frame;
};
