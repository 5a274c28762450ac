/*
 * Implements the processing commands that have no dialog of their own. Each click either passes a
 * TKytral member to the processing frame, or first asks for a value, parses it with the regional
 * separators and runs a lambda through the frame. The frame hands each operation the data set and
 * the keep list. Some commands call Guard and RunLong themselves, mirroring or committing by their
 * own rules. RunSpacingTransform is also what every open calls, and Handlers maps the window's
 * command names to the clicks.
 */
#include "processing/ProcessingCommands.h"

#include "common/TKytral.h"
#include "platform/IniFile.h"
#include "platform/Interaction.h"
#include "platform/NumberFormat.h"
#include "processing/AutomaticFilterSettings.h"
#include "processing/AutomaticFiltering.h"

#include <QDir>
#include <optional>

namespace {

// The Cole-Cole command's own mirror: with clear, an unkept row also loses its
// Cole-Cole values, which the fit only writes for kept rows.
void MirrorClearingColeCole(TKytral& data, const TRowKeepList& rows, bool clear)
{
    // Every row of the keep list is copied into the data set's kept flag. The clearing touches
    // only unkept rows that IsSlot accepts, and it happens before the flag is set.
    for (int row = 0; row < int(rows.size()); ++row) {
        const bool kept = rows[std::size_t(row)].Kept;
        if (!kept && clear && TKytral::IsSlot(row))
            data.FColeCole[std::size_t(row)] = TColeColeEntry{};
        data.SetRowKept(row, kept);
    }
}

}  // namespace

TKytral::SpacingTransformResult TransformSpacing(TDataSetHost& host, TKytral& data, const TRowKeepList& rows)
{
    const TKytral::SpacingTransformResult result = data.TransformSpacingXyz(rows);
    // The host's long spacing flag is only ever switched off here, never on.
    if (result.clearedLongSpacing)
        host.SetLongSpacing(false);
    return result;
}

void RunSpacingTransform(TDataSetHost& host, bool rightAfterParse)
{
    TProcessingFrame(host).RunKeepingImageWhen([&host, rightAfterParse](TKytral& data, const TRowKeepList& rows) {
        const TKytral::SpacingTransformResult result = TransformSpacing(host, data, rows);
        // Returning true keeps the image, which happens only right after a parse when no row
        // converted and the parsed image is canonical. For example, an open whose rows all hold
        // positions leaves the image unwritten.
        return rightAfterParse && result.convertedRows == 0 && data.ParsedImageIsCanonical();
    });
}

float RoundingStep(const QString& text)
{
    const std::optional<double> step = ParseFloat(text, NumberSeparators::Regional());
    // A text that is no number gives 1. A parsed value such as -2 passes through unchanged, and
    // IsRoundingStep refuses it later.
    return step ? float(*step) : 1.0f;
}

int SegmentLength(const QString& text)
{
    const std::optional<double> value = ParseFloat(text, NumberSeparators::Regional());
    // For example, "abc" gives 100, "12.7" gives 12, and "-3.9" gives -3, truncated toward zero.
    return TruncateToInt(value ? NarrowToFloat(*value) : 100.0f);
}

void TProcessingCommands::TransformspacingXYZ1Click()
{
    RunSpacingTransform(m_host);
}

void TProcessingCommands::AbsoluteRhoValue1Click()
{
    m_frame.Run(&TKytral::AbsoluteRho);
}

void TProcessingCommands::Rejectgapfiller1Click()
{
    m_frame.Run(&TKytral::RejectGapFiller);
}

void TProcessingCommands::Ignoreoverloaddata1Click()
{
    m_frame.Run(&TKytral::RejectOverload);
}

void TProcessingCommands::Reversetransmitterpolarity1Click()
{
    m_frame.Run(&TKytral::ReverseTransmitterPolarity);
}

void TProcessingCommands::IpFilteringCompensationClick()
{
    m_frame.Run(&TKytral::CompensateIpFilter);
}

void TProcessingCommands::Sorttable1Click()
{
    m_frame.RunWholeSet([](TKytral& data, const TRowKeepList& rows) {
        data.RemoveDuplicatesAuto(rows);
        return true;
    });
}

void TProcessingCommands::SwapXYnodespacing1Click()
{
    Swap(&TKytral::SwapXY);
}

void TProcessingCommands::SwapABClick()
{
    Swap(&TKytral::SwapAB);
}

void TProcessingCommands::SwapMNClick()
{
    Swap(&TKytral::SwapMN);
}

void TProcessingCommands::Swap(TProcessingFrame::TOperation swap)
{
    const TKytral* data = m_host.Data();
    const TQuintMesure* first = data ? data->Record(0) : nullptr;
    // This is the same first-record test the node tools use: without positions the swap does
    // nothing and shows no message.
    if (!first || first->HasXyz == 0)
        return;
    try {
        m_frame.Run([this, swap](TKytral& data, const TRowKeepList& rows) {
            (data.*swap)(rows);
            // The image is built twice before the refresh, as it always was.
            m_frame.RebuildImage();
            return true;
        });
    } catch (...) {
        // catch (...) covers any failure inside Run, including the image rebuild.
        m_host.UserInteraction().ShowMessage(ProcessingText::InputError);
    }
}

void TProcessingCommands::Roundnodespacing1Click()
{
    QString text = ProcessingText::RoundingDefault;
    if (!m_host.UserInteraction().InputQuery(ProcessingText::RoundingCaption, ProcessingText::RoundingPrompt, text))
        return;
    // Guard runs after the prompt, so cancelling the prompt never reaches it.
    if (!m_frame.Guard())
        return;
    const float step = RoundingStep(text);
    // A step of 0, below 0 or beyond the float range would write NaN or
    // infinity into every coordinate. Refused before the mirror, so not even
    // the marks of the last command change.
    if (!TKytral::IsRoundingStep(step)) {
        m_host.UserInteraction().ShowMessage(ProcessingText::InputError);
        return;
    }
    m_frame.Run([this, step](TKytral& data, const TRowKeepList& rows) {
        if (!data.RoundNodeSpacing(step, rows))
            return false;
        // Rho is recomputed only when the rounding reports a change, and returning false from the
        // operation carries that outcome back to the frame.
        m_frame.RecomputeRho(data, rows);
        return true;
    });
}

void TProcessingCommands::ComputeColeColeparameters1Click()
{
    if (!m_frame.Guard())
        return;
    const int answer = m_host.UserInteraction().Message({ProcessingText::ColeColeQuestion,
                                                         ProcessingText::ColeColeCaption, MessageIcon::None,
                                                         MessageButtons::YesNoCancel, 0});
    // Cancel, or any answer other than Yes or No, ends the command here, after Guard but before
    // any change.
    if (answer != IdYes && answer != IdNo)
        return;
    const bool clear = answer == IdYes;
    m_host.RunLong([&] {
        TKytral* data = m_host.Data();
        if (!data)
            return;
        {
            // Nothing stops the fit: the panel comes without its Cancel button.
            const TBusyPanelScope panel(m_host, ProcessingText::PleaseWait);
            MirrorClearingColeCole(*data, m_host.RowKeep(), clear);
            data->ComputeColeCole(m_host.RowKeep());
        }
        m_frame.Commit();
    });
}

void TProcessingCommands::Oskaaverage1Click()
{
    if (!m_frame.Guard())
        return;
    // When ReadFilterIni yields no settings, the filter does not run.
    if (const std::optional<TAutomaticFilterSettings> settings = ReadFilterIni(m_host))
        RunAutomaticFilter(m_frame, *settings);
}

void TProcessingCommands::LatLongtoDisatnce1Click()
{
    QString text = ProcessingText::TrackDefault;
    if (!m_host.UserInteraction().InputQuery(ProcessingText::TrackCaption, ProcessingText::TrackPrompt, text))
        return;
    const int segmentLength = SegmentLength(text);
    m_frame.Run([segmentLength](TKytral& data, const TRowKeepList& rows) {
        data.LatLongToDistance(segmentLength, rows);
        return true;
    });
}

void TProcessingCommands::Recalage1Click()
{
    QString text = ProcessingText::MidpointDefault;
    if (!m_host.UserInteraction().InputQuery(ProcessingText::MidpointCaption, ProcessingText::MidpointPrompt, text))
        return;
    const std::optional<double> value = ParseFloat(text, NumberSeparators::Regional());
    // Guard is evaluated only for a text that parsed as a number.
    if (!value || !m_frame.Guard())
        return;
    // The first GPS x is narrowed to float before it reaches the data set.
    const float firstGpsX = NarrowToFloat(*value);
    try {
        // The work takes every record, not the kept rows: no mirror step.
        m_frame.RunWholeSet([firstGpsX](TKytral& data, const TRowKeepList&) {
            data.AdjustGpsToMidpoint(firstGpsX);
            return true;
        });
    } catch (...) {
    }
}

std::span<const std::pair<const char*, TProcessingCommands::THandler>> TProcessingCommands::Handlers()
{
    using C = TProcessingCommands;
    // The names follow the window's command table exactly, spelling included, so a renamed entry
    // no longer dispatches.
    static const std::pair<const char*, THandler> kHandlers[] = {
        {"AbsoluteRhoValue1Click", &C::AbsoluteRhoValue1Click},
        {"Rejectgapfiller1Click", &C::Rejectgapfiller1Click},
        {"Ignoreoverloaddata1Click", &C::Ignoreoverloaddata1Click},
        {"Reversetransmitterpolarity1Click", &C::Reversetransmitterpolarity1Click},
        {"IpFilteringCompensationClick", &C::IpFilteringCompensationClick},
        {"Sorttable1Click", &C::Sorttable1Click},
        {"SwapXYnodespacing1Click", &C::SwapXYnodespacing1Click},
        {"SwapABClick", &C::SwapABClick},
        {"SwapMNClick", &C::SwapMNClick},
        {"Roundnodespacing1Click", &C::Roundnodespacing1Click},
        {"ComputeColeColeparameters1Click", &C::ComputeColeColeparameters1Click},
        {"Oskaaverage1Click", &C::Oskaaverage1Click},
        {"LatLongtoDisatnce1Click", &C::LatLongtoDisatnce1Click},
        {"Recalage1Click", &C::Recalage1Click},
    };
    return kHandlers;
}
