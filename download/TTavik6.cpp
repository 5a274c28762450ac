/*
 * Implements, once as a template over the stored record type and window count, the shared
 * conversions and the text report of the ten- and twenty-window receivers, and instantiates it for
 * both. The family's methods read the packed bytes into a Stored value with ReadStored, work on
 * its fields and, when they change them, write the whole value back with WriteStored, so callers
 * only pass raw byte pointers. The two device classes add only their banner; the ten-window one
 * also takes the stack from the cycles.
 */
#include "download/TTavik6.h"

#include "common/PackedDate.h"
#include "download/ReceiverMapping.h"
#include "platform/CFormat.h"
#include "platform/Cp1252.h"
#include "platform/DateTime.h"

namespace {

// Lines of four values numbered from 1, each written by its item format (the
// number, then the value), the first of a line by firstItem; the last line
// holds what is left.
template <typename Value>
void NumberedLines(QByteArray& text, const char* firstItem, const char* nextItem, const Value* values,
                   std::size_t count)
{
    // Steps by four, so with count 10 the lines hold items 1-4, 5-8 and 9-10; the inner bound k <
    // count ends the short last line early.
    for (std::size_t i = 0; i < count; i += 4) {
        text += "    ";
        for (std::size_t k = i; k < count && k < i + 4; ++k)
            CFormatAppend(text, k == i ? firstItem : nextItem, {(long long)(k + 1), CFormatArgument(values[k])});
        EndReportLine(text);
    }
}

// The store's own date in the user's format; nothing for an empty or broken one.
QByteArray StoreDateText(uint32_t packed)
{
    // A zero from the conversion marks an empty or broken packed date, so it gives an empty text
    // instead of a date.
    const double when = PackedDateToDateTimeOrZero(packed);
    return when == 0.0 ? QByteArray() : Cp1252::Encode(DateTime::ToShortText(when));
}

// The frequency-domain values that only the ten-window form carries.
template <typename Record>
void FrequencyLines(QByteArray& text, const Record& s)
{
    const auto& f = s.Frame;
    // Checked at compile time: only a frame type with an F member compiles these lines, so for the
    // other frame the function is empty and ReportStore can call it for both instantiations.
    if constexpr (requires { f.F; }) {
        // QA divides E by 100, while the time-domain line in ReportStore divides it by 10: E =
        // 1234 prints QA=12.34% here.
        ReportFormatLine(text, "     A1=%9.3f  QA=%7.2f%%", {double(f.Vp), f.E / 100.0});
        ReportFormatLine(text, "     F=%7.2f QF=%7.2f\n", {f.F / 100.0, f.QF / 100.0});
        ReportFormatLine(text, "     P=%7.2f QP=%7.2f\n", {f.P / 100.0, f.QP / 100.0});
    }
}

}  // namespace

// Works in place: the whole record is read, passed to the free ConvertFrame, and written back over
// the same bytes.
template <typename Stored, int Windows>
void TReceiverFamily<Stored, Windows>::ConvertFrame(uint8_t* record)
{
    Stored r = ReadStored<Stored>(record);
    ::ConvertFrame(r);
    WriteStored(r, record);
}

// Only the frame's StoreFlag and Array decide; the free AcceptFrame tests them against arrayMask.
template <typename Stored, int Windows>
bool TReceiverFamily<Stored, Windows>::AcceptFrame(const uint8_t* frame, int arrayMask)
{
    const auto f = ReadStored<decltype(Stored::Frame)>(frame);
    return ::AcceptFrame(f.StoreFlag, f.Array, arrayMask);
}

template <typename Stored, int Windows>
void TReceiverFamily<Stored, Windows>::ToMeasurement(const uint8_t* stored, TQuintMesure& r) const
{
    // SharedFieldsToMeasurement fills the fields both layouts share; the lines after it fill those
    // this family stores in its own units.
    const Stored s = ReadStored<Stored>(stored);
    SharedFieldsToMeasurement<Stored, Windows>(s, r);
    r.Mdly = s.Frame.MD;
    // E is kept in tenths and Rs in hundredths: a stored E of 125 gives Dev 12.5, a stored Rs of
    // 250 gives RsCheck 2.5.
    r.Dev = float(s.Frame.E) / 10.0f;
    r.Ignored = s.Ignored;
    r.DateTime = PackedDateToDateTimeOrZero(s.Frame.Date);
    r.RsCheck = float(s.Frame.Rs) / 100.0f;
}

template <typename Stored, int Windows>
void TReceiverFamily<Stored, Windows>::FromMeasurement(const TQuintMesure& r, uint8_t* stored) const
{
    // Starts from the record's current bytes, so stored fields the measurement does not carry keep
    // their values.
    Stored s = ReadStored<Stored>(stored);
    SharedFieldsFromMeasurement<Stored, Windows>(r, s);
    s.Frame.MD = TruncateToInt16(r.Mdly);
    // E and Rs go back in tenths and hundredths, the reverse of ToMeasurement; ScaledInt16 is also
    // given the stored value.
    s.Frame.E = ScaledInt16(s.Frame.E, r.Dev, 10.0f);
    s.Ignored = r.Ignored;
    s.Frame.Date = DateTimeToPackedDateOrZero(r.DateTime);
    s.Frame.Rs = ScaledInt16(s.Frame.Rs, r.RsCheck, 100.0f);
    WriteStored(s, stored);
}

template <typename Stored, int Windows>
void TReceiverFamily<Stored, Windows>::ReportStore(QByteArray& text, int n, const uint8_t* stored) const
{
    const Stored s = ReadStored<Stored>(stored);
    const auto& f = s.Frame;
    // A nonzero Domain is the frequency domain: the report then drops the window mode, M and E,
    // V_D and M_D, and adds the lines of FrequencyLines.
    const bool frequency = f.Domain != 0;
    const QByteArray arrayName = ReportArrayName(*this, f.Array);
    ReportLine(text, "");
    // Stores are numbered from 1 in the report: n = 0 prints #1.
    ReportFormatLine(text, "#%d %s", {(long long)(n + 1), StoreDateText(f.Date)});
    ReportFormatLine(text, "     dipole 1  trigger 1  domain %s", {Tavik6DomainText(f.Domain)});
    if (frequency)
        ReportFormatLine(text, "     %s array", {arrayName});
    else
        ReportFormatLine(text, "     %s wind.  %s array", {WindowModeText(f.WindowMode), arrayName});
    ReportLine(text, "");
    if (frequency)
        FrequencyLines(text, s);
    ReportFormatLine(text, "     Vp=%9.3f  Sp=%5d  In=%8.2f  Rs=%6.2f",
                     {double(f.Vp), (long long)f.Sp, double(f.In), f.Rs / 100.0});
    if (frequency)
        ReportFormatLine(text, "     Ro=%9.1f Ohm.m", {double(s.Rho)});
    else
        ReportFormatLine(text, "     Ro=%9.1f Ohm.m    M=%8.2f  E=%5.1f%%", {double(s.Rho), double(s.M), f.E / 10.0});
    // Copied into plain double and long long arrays so NumberedLines formats each list with one
    // argument type.
    double mi[Windows];
    long long widths[Windows];
    for (int i = 0; i < Windows; ++i) {
        mi[i] = s.Mi[i];
        widths[i] = f.Width[i];
    }
    NumberedLines(text, " M%d=%7.2f", " M%d=%7.2f", mi, Windows);
    ReportLine(text, "");
    if (frequency)
        ReportFormatLine(text, "     cycl=%4d   Time=%5d", {(long long)f.Cycles, (long long)f.Time});
    else
        ReportFormatLine(text, "     cycl=%4d   Time=%5d  V_D=%5d  M_D=%5d",
                         {(long long)f.Cycles, (long long)f.Time, (long long)f.VD, (long long)f.MD});
    // The first item of a line has one leading space, the others two.
    NumberedLines(text, " T_M%d=%4d", "  T_M%d=%4d", widths, Windows);
    ReportLine(text, "");
    ReportLine(text, "     Spacing config. :  Metric");
    // Two lines of two geometry values, G[0] and G[1] then G[2] and G[3], each named by
    // GeometryLabel for the array.
    for (int i = 0; i < 4; i += 2)
        ReportFormatLine(text, "     %s=%7.1f  %s=%7.1f",
                         {GeometryLabel(f.Array, i), double(f.G[i]), GeometryLabel(f.Array, i + 1), double(f.G[i + 1])});
}

// Explicit instantiations matching the extern declarations in the header, so the template bodies
// are compiled only here.
template class TReceiverFamily<TTavik6Record, 10>;
template class TReceiverFamily<TTavik6_20Record, 20>;

TTavik6::TTavik6() : TReceiverFamily(DeviceType::Tavik6) {}

void TTavik6::ToMeasurement(const uint8_t* stored, TQuintMesure& record) const
{
    TReceiverFamily::ToMeasurement(stored, record);
    // Only the ten-window receiver replaces the stack, with the frame's cycle count, after the
    // shared conversion.
    record.Stack = ReadStored<TTavik6Record>(stored).Frame.Cycles;
}

QByteArray TTavik6::ReportBanner() const
{
    return "     *     TAVIK 6       *\r\n     *===================*\r\n\r\n";
}

TTavik6_20::TTavik6_20() : TReceiverFamily(DeviceType::Tavik6_20) {}

QByteArray TTavik6_20::ReportBanner() const
{
    return "     *     TAVIK 6  - 20 *\r\n     *===================*\r\n\r\n";
}
