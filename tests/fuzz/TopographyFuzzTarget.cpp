#include "tests/fuzz/FuzzTargets.h"

#include "positioning/Topography.h"

#include <QByteArray>
#include <cstdlib>

namespace {

// Three nodes on a line, as the editor shows them.
TTopographyRows FewNodes()
{
    return TopographyRows({0.0f, 0.0f, 100.0f, 5.0f, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f});
}

}  // namespace

int FuzzTopography(const uint8_t* data, std::size_t size)
{
    static const TTopographyRows start = FewNodes();
    static const QString name = QStringLiteral("fuzz.txt");
    TTopographyRows rows = start;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const TTopographyLoad load = LoadTopographyText(rows, bytes, name);
    // A load only ever changes elevation texts.
    if (rows.size() != start.size() || (!load.headerFound && load.matched != 0))
        std::abort();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i][tcX] != start[i][tcX] || rows[i][tcY] != start[i][tcY])
            std::abort();
    }
    // What the editor does next with the texts: the profile and the nodes,
    // or the message of the first cell that is no number.
    try {
        TopographyProfile(rows);
        TopographyNodes(rows);
    } catch (const TopographyCellError& error) {
        if (error.Node() < 0 || error.Node() >= int(rows.size()))
            std::abort();
    }
    return 0;
}
