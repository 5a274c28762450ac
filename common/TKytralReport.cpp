// The plain-text report of the kept measurements: one block per row, showing
// the values whose grid columns are shown.
#include "common/TKytral.h"

#include "platform/CFormat.h"
#include "platform/Cp1252.h"
#include "platform/LargeBlock.h"
#include "platform/NumberFormat.h"
#include "platform/Progress.h"
#include "platform/StringList.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// Column numbers the report reads.
constexpr int kArrayColumn = 0;
constexpr int kTimeColumn = 11;
constexpr int kFirstXColumn = 1;
constexpr int kFirstYColumn = 12;
constexpr int kFirstZColumn = 16;
constexpr int kRhoColumn = 5;
constexpr int kSpColumn = 8;

const char* const kElectrodeSuffixes[4] = {"-C1", "-C2", "-P1", "-P2"};

// A value written with the mask "0" (halves away from zero, never "-0") and a
// point, padded with blanks on the right to at least 9 characters when padded
// ("%-9s"). Below 1e15 a float's whole number is exact in a double, so %.0f
// writes it digit for digit and without an allocation: a report writes
// millions. Larger values and the special ones keep the mask formatting,
// whose 15 significant digits they show.
void AppendWholeNumber(QByteArray& text, float value, bool padded)
{
    const double wide = double(value);
    if (std::fabs(wide) < 1e15) {
        // + 0.0 makes the -0 of a small negative value 0.
        CFormatAppend(text, padded ? "%-9.0f" : "%.0f", {std::round(wide) + 0.0});
        return;
    }
    static const NumberSeparators point = NumberSeparators::Point();
    CFormatAppend(text, padded ? "%-9s" : "%s", {FormatFloat(u"0", wide, point).toLatin1()});
}

class ReportBlock {
public:
    ReportBlock(const TKytral::ReportColumns& columns, const QStringList& arrayNames)
        : m_columns(columns), m_arrayNames(arrayNames), m_encodedNames(std::size_t(arrayNames.size()))
    {
        for (int column = kRhoColumn; column < kRhoColumn + 6; ++column)
            m_captions.append(m_columns.caption ? Cp1252::Encode(m_columns.caption(column)) : QByteArray());
    }

    bool Shown(int column) const
    {
        return column >= 0 && std::size_t(column) < m_columns.visible.size() &&
               m_columns.visible[std::size_t(column)] != 0;
    }

    void AppendArrayName(QByteArray& text, int code) const
    {
        text += "     ";
        text += EncodedArrayName(code);
        text += "    ";
    }

    // One line of the electrodes' coordinates on one axis.
    void AppendAxis(QByteArray& text, char axis, int firstColumn, const float (&values)[4]) const
    {
        for (int e = 0; e < 4; ++e) {
            if (!Shown(firstColumn + e))
                continue;
            text += "  ";
            text += axis;
            text += kElectrodeSuffixes[e];
            text += " : ";
            AppendWholeNumber(text, values[e], true);
        }
        text += "\r\n";
    }

    // One line of three captioned values from consecutive columns.
    void AppendValues(QByteArray& text, int firstColumn, const float (&values)[3]) const
    {
        for (int i = 0; i < 3; ++i) {
            if (!Shown(firstColumn + i))
                continue;
            text += "  ";
            text += m_captions[firstColumn + i - kRhoColumn];
            text += " : ";
            AppendWholeNumber(text, values[i], true);
        }
        text += "\r\n";
    }

private:
    // Each name is encoded when first reported: a report names few arrays,
    // and many reports name none.
    QByteArray EncodedArrayName(int code) const
    {
        if (code < 0 || code >= m_arrayNames.size())
            return {};
        std::optional<QByteArray>& name = m_encodedNames[std::size_t(code)];
        if (!name)
            name = Cp1252::Encode(m_arrayNames[code]);
        return *name;
    }

    const TKytral::ReportColumns& m_columns;
    QList<QByteArray> m_captions;  // columns 5 to 10
    const QStringList& m_arrayNames;
    mutable std::vector<std::optional<QByteArray>> m_encodedNames;
};

}  // namespace

QString TKytral::ArrayName(int code) const
{
    const int named = code >= 0 && code < FArrayNames.size() ? code : ElectrodeArray::Mixed;
    return FArrayNames.value(named);
}

void TKytral::ReportRecords(QStringList& out, const TRowKeepList& rows, const ReportColumns& columns,
                            ProgressReporter* bar)
{
    // Emptied, not freed: the last report's memory serves this one. A block
    // with every value shown takes some 420 bytes; memory reserved and never
    // written costs nothing.
    FTextStream.SetSize(0);
    FTextStream.Reserve(qint64(rows.size()) * 512);
    if (bar)
        bar->SetRange(0, int(rows.size()));
    const ReportBlock block(columns, FArrayNames);
    QByteArray text;
    int blocks = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (bar)
            bar->SetPosition(int(i));
        if (!rows[i].Kept)
            continue;
        TQuintMesure* r = Record(int(i));
        if (!r)
            break;
        if (r->ElArray < 0 || r->ElArray >= FArrayNames.size())
            r->ElArray = ElectrodeArray::Mixed;

        // Emptied, not freed: one block's memory serves every row.
        text.resize(0);
        ++blocks;
        text += "\r\n#";
        text += rows[i].Label;
        if (block.Shown(kArrayColumn))
            block.AppendArrayName(text, r->ElArray);
        if (block.Shown(kTimeColumn)) {
            text += "Time (ms):";
            AppendWholeNumber(text, r->Time, false);
        }
        text += "\r\n";
        block.AppendAxis(text, 'X', kFirstXColumn, {r->xA, r->xB, r->xM, r->xN});
        block.AppendAxis(text, 'Y', kFirstYColumn, {r->yA, r->yB, r->yM, r->yN});
        block.AppendAxis(text, 'Z', kFirstZColumn, {r->zA, r->zB, r->zM, r->zN});
        text += "\r\n";
        block.AppendValues(text, kRhoColumn, {r->Rho, r->Dev, r->M});
        block.AppendValues(text, kSpColumn, {r->Sp, r->Vp, r->In});
        text += "\r\n";
        FTextStream.Write(text.constData(), text.size());
    }

    const QByteArray& report = FTextStream.Bytes();
    out.clear();
    // The comment, then nine lines a block.
    out.reserve(1 + qsizetype(blocks) * 9);
    AdviseLargeBlock(out.data(), std::size_t(out.capacity()) * sizeof(QString));
    out.append(CommentText());
    StringList::AppendCp1252Lines(out, report);
}
