#include "positioning/GpsFileWalk.h"

#include "platform/NumberFormat.h"
#include "platform/Progress.h"
#include "platform/StringList.h"
#include "positioning/EntityGrowth.h"

#include <QFileInfo>
#include <QIODevice>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The least the entities of a whole file may add to its text: far more than
// the names of a GPS file need, and little enough that a small hostile file
// costs a millisecond.
constexpr qint64 kLeastEntityGrowth = 64 * 1024;

// The pieces the file is read in.
constexpr qint64 kPieceBytes = 64 * 1024;

// The progress of a walk in thousandths of the file, and whether to go on.
class WalkProgress {
public:
    WalkProgress(ProgressReporter& progress, qint64 size) : m_progress(progress), m_size(std::max<qint64>(size, 1))
    {
        m_progress.SetRange(0, 1000);
    }

    // False once the user asked the walk to stop.
    bool At(qint64 position)
    {
        m_progress.SetPosition(int(std::clamp<qint64>(position * 1000 / m_size, 0, 1000)));
        return !m_progress.CancelRequested();
    }

private:
    ProgressReporter& m_progress;
    qint64 m_size;
};

// An XML reader over a GPS file that never reads another file (a document
// type declaring an external entity counts as damage) and whose entities add
// no more to the text than the bound. It reads the file in pieces.
class GpsXmlReader : public QXmlStreamReader {
public:
    GpsXmlReader(QIODevice& file, ProgressReporter& progress)
        : m_file(file), m_progress(progress, file.size()), m_growth(GpsEntityGrowthBound(file.size()))
    {
        setEntityExpansionLimit(int(kEntityExpansionLimit));
    }

    // The next token; Invalid at the damage, or when the walk is to stop.
    TokenType Next()
    {
        for (;;) {
            const TokenType token = readNext();
            if (token == Invalid && error() == PrematureEndOfDocumentError && !m_fedAll) {
                if (!Feed())
                    return Invalid;
                continue;
            }
            Follow(token);
            return hasError() ? Invalid : token;
        }
    }

    struct ElementText {
        // Valid up to the next call of Text.
        QStringView text;
        // False when the file is damaged inside the element, or the walk is to
        // stop: the text is what stood before.
        bool whole = true;
    };

    // The character data of the element just started, up to its end, without
    // that of child elements.
    ElementText Text()
    {
        // One buffer for every element: a track has millions.
        m_text.resize(0);
        int depth = 1;
        for (TokenType token = Next(); token != Invalid; token = Next()) {
            if (token == Characters && depth == 1)
                m_text += text();
            else if (token == StartElement)
                ++depth;
            else if (token == EndElement && --depth == 0)
                return {m_text, true};
        }
        if (!m_cancelled) {
            m_damage = DamageText();
            if (error() == PrematureEndOfDocumentError && depth == 1) {
                // Character data waits for what follows it; an end tag lets it
                // out, whatever its name.
                addData(QByteArrayLiteral("</x>"));
                if (readNext() == Characters)
                    m_text += text();
            }
        }
        return {m_text, false};
    }

    // Valid up to the next token.
    std::optional<QStringView> Attribute(QStringView localName) const
    {
        // Iterated as const: a list iterated for change is copied first.
        const QXmlStreamAttributes all = attributes();
        for (const QXmlStreamAttribute& attribute : all) {
            if (attribute.name() == localName)
                return attribute.value();
        }
        return std::nullopt;
    }

    GpsWalkEnd End() const
    {
        if (m_cancelled)
            return {{}, true};
        return {m_damage.isEmpty() && hasError() ? DamageText() : m_damage, false};
    }

private:
    // Gives the reader the next piece of the file; false when the walk is to stop.
    bool Feed()
    {
        if (!m_progress.At(m_file.pos())) {
            m_cancelled = true;
            raiseError(QStringLiteral("stopped"));
            return false;
        }
        const qint64 wanted = std::max<qint64>(0, kPieceBytes - m_heldBack.size());
        const QByteArray read = m_file.read(wanted);
        if (m_file.pos() == read.size())
            m_growth.FirstBytes(read);
        const bool last = m_file.atEnd() || (wanted > 0 && read.isEmpty());
        QByteArray piece = m_heldBack + read;
        m_heldBack.clear();
        if (m_growth.Counting()) {
            const EntityGrowth::Span span = m_growth.Scan(piece, last);
            m_passesBound = span.passesBound;
            if (!m_passesBound)
                m_heldBack = piece.sliced(span.length);
            piece.truncate(span.length);
        }
        m_fedAll = m_passesBound || (last && m_heldBack.isEmpty());
        addData(piece);
        return true;
    }

    void Follow(TokenType token)
    {
        if (token == StartDocument) {
            if (!m_growth.DeclaredEncoding(documentEncoding()))
                raiseError(QStringLiteral("the encoding \"%1\" is not read").arg(documentEncoding()));
        } else if (token == DTD) {
            for (const QXmlStreamEntityDeclaration& entity : entityDeclarations()) {
                if (!entity.systemId().isEmpty() || !entity.publicId().isEmpty())
                    raiseError(QStringLiteral("external entity \"%1\" is not read").arg(entity.name()));
            }
            m_growth.DocumentType(entityDeclarations());
        } else if (token == StartElement) {
            m_growth.NoDocumentType();
        }
    }

    QString DamageText() const
    {
        const QString reason = m_passesBound && error() == PrematureEndOfDocumentError
                                   ? QStringLiteral("its entities expand to more than %1 characters")
                                         .arg(GpsEntityGrowthBound(m_file.size()))
                                   : errorString();
        // Columns are counted from 1, as editors show them.
        return QStringLiteral("line %1, column %2 (%3)").arg(lineNumber()).arg(columnNumber() + 1).arg(reason);
    }

    QIODevice& m_file;
    WalkProgress m_progress;
    EntityGrowth m_growth;
    QByteArray m_heldBack;
    bool m_fedAll = false;
    bool m_passesBound = false;
    bool m_cancelled = false;
    QString m_damage;
    QString m_text;
};

bool IsBlank(QChar c)
{
    return c.isSpace();
}

// The text after the first blank and positive letter, else after the first
// blank and negative letter (negative is then set); nothing without either.
std::optional<QStringView> AfterHemisphereLetter(QStringView text, QChar positive, QChar negative, bool& isNegative)
{
    const QChar positiveKey[] = {u' ', positive};
    const QChar negativeKey[] = {u' ', negative};
    qsizetype letter = text.indexOf(QStringView(positiveKey, 2));
    isNegative = letter < 0;
    if (isNegative)
        letter = text.indexOf(QStringView(negativeKey, 2));
    if (letter < 0)
        return std::nullopt;
    return text.sliced(letter + 2);
}

KmlTuple ParseKmlTuple(QStringView text)
{
    KmlTuple tuple;
    qsizetype field = 0;
    for (QStringView value : text.tokenize(u',')) {
        if (field == 0)
            tuple.longitude = OptionalGpsNumber(value);
        else if (field == 1)
            tuple.latitude = OptionalGpsNumber(value);
        else if (field == 2)
            tuple.altitude = OptionalGpsNumber(value).value_or(0.0);
        ++field;
    }
    return tuple;
}

// Calls tuple for each blank-separated tuple of text; with cutShort, the last
// one is left out unless a blank follows it, as its end may be missing.
bool ForEachKmlTuple(QStringView text, bool cutShort, const std::function<bool(const KmlTuple&)>& tuple)
{
    qsizetype at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsBlank(text[at]))
            ++at;
        qsizetype end = at;
        while (end < text.size() && !IsBlank(text[end]))
            ++end;
        if (end == at || (cutShort && end == text.size()))
            return true;
        if (!tuple(ParseKmlTuple(text.sliced(at, end - at))))
            return false;
        at = end;
    }
    return true;
}

}  // namespace

GpsFileKind GpsFileKindOf(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"gpx")
        return GpsFileKind::Gpx;
    if (suffix == u"trk")
        return GpsFileKind::Pcx5;
    if (suffix == u"kml")
        return GpsFileKind::Kml;
    return GpsFileKind::None;
}

std::optional<double> OptionalGpsNumber(QStringView text)
{
    const std::optional<double> value = ParseFloat(text, NumberSeparators::Point());
    // The points are kept as floats: a value beyond their range is no position.
    if (!value || !std::isfinite(*value) || std::fabs(*value) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return value;
}

double GpsNumber(QStringView text, const QString& fileName, qint64 line)
{
    if (const std::optional<double> value = OptionalGpsNumber(text))
        return *value;
    throw NumberError(
        QStringLiteral("%1, line %2: \"%3\" is not a valid number").arg(fileName).arg(line).arg(text.toString()));
}

GpsWalkEnd WalkGpx(QIODevice& file, const QString& fileName, const GpxVisitor& visitor, ProgressReporter& progress)
{
    GpsXmlReader reader(file, progress);
    // Depths of the open point and track elements, 0 when none is open.
    int depth = 0;
    int pointDepth = 0;
    int trackDepth = 0;
    GpxPoint point;
    bool hasLongitude = false;
    bool hasAltitude = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.Next();
        if (token == QXmlStreamReader::EndElement) {
            if (depth == pointDepth) {
                pointDepth = 0;
                if (!hasLongitude) {
                    point.altitude = 0;
                    point.name.clear();
                }
                if (!visitor.point(point))
                    return {};
            } else if (depth == trackDepth) {
                trackDepth = 0;
            }
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        const QStringView name = reader.name();
        const bool pointChild = pointDepth > 0 && depth == pointDepth + 1;
        if (pointDepth == 0 && (name == u"wpt" || name == u"trkpt")) {
            const std::optional<QStringView> latitude = reader.Attribute(u"lat");
            if (!latitude)
                continue;
            const std::optional<QStringView> longitude = reader.Attribute(u"lon");
            point = GpxPoint{};
            point.waypoint = name == u"wpt";
            point.latitude = GpsNumber(*latitude, fileName, reader.lineNumber());
            if (longitude)
                point.longitude = GpsNumber(*longitude, fileName, reader.lineNumber());
            hasLongitude = longitude.has_value();
            hasAltitude = false;
            pointDepth = depth;
        } else if (pointChild && name == u"ele") {
            const qint64 line = reader.lineNumber();
            const GpsXmlReader::ElementText ele = reader.Text();
            if (!ele.whole)
                break;
            --depth;
            if (!hasAltitude)
                point.altitude = GpsNumber(ele.text, fileName, line);
            hasAltitude = true;
        } else if (pointChild && name == u"name") {
            const GpsXmlReader::ElementText pointName = reader.Text();
            if (!pointName.whole)
                break;
            --depth;
            point.name = pointName.text.toString();
        } else if (pointDepth == 0 && trackDepth == 0 && name == u"trk") {
            trackDepth = depth;
            if (visitor.trackStart)
                visitor.trackStart();
        } else if (trackDepth > 0 && depth == trackDepth + 1 && name == u"name") {
            const GpsXmlReader::ElementText trackName = reader.Text();
            if (!trackName.whole)
                break;
            --depth;
            if (visitor.trackName)
                visitor.trackName(trackName.text.toString());
        }
    }
    return reader.End();
}

GpsWalkEnd WalkKml(QIODevice& file, const std::function<bool(const KmlTuple&)>& tuple, ProgressReporter& progress)
{
    GpsXmlReader reader(file, progress);
    while (!reader.atEnd()) {
        if (reader.Next() != QXmlStreamReader::StartElement || reader.name() != u"coordinates")
            continue;
        const GpsXmlReader::ElementText coordinates = reader.Text();
        if (!ForEachKmlTuple(coordinates.text, !coordinates.whole, tuple))
            return {};
        if (!coordinates.whole)
            break;
    }
    return reader.End();
}

GpsWalkEnd WalkPcx5(QIODevice& file, const std::function<bool(const QString& line, qint64 number)>& line,
                    ProgressReporter& progress)
{
    WalkProgress walk(progress, file.size());
    const QByteArray bytes = file.readAll();
    qint64 number = 0;
    qint64 position = 0;
    qint64 reported = 0;
    bool cancelled = false;
    StringList::ForEachCp1252Line(bytes, [&](const QString& text) {
        // A line is as many bytes as characters, and at least one break.
        position += text.size() + 1;
        if (position - reported >= kPieceBytes) {
            reported = position;
            cancelled = !walk.At(position);
        }
        return !cancelled && line(text, ++number);
    });
    return {{}, cancelled};
}

qint64 GpsEntityGrowthBound(qint64 fileBytes)
{
    return std::max(kLeastEntityGrowth, fileBytes);
}

std::optional<Pcx5Fields> SplitPcx5Line(QStringView line)
{
    if (line.isEmpty() || (line[0] != u'T' && line[0] != u'W'))
        return std::nullopt;
    Pcx5Fields fields;
    const std::optional<QStringView> afterLatitudeLetter = AfterHemisphereLetter(line, u'N', u'S', fields.south);
    if (!afterLatitudeLetter)
        return std::nullopt;
    fields.latitude = TextUpToBlank(*afterLatitudeLetter);
    const std::optional<QStringView> afterLongitudeLetter =
        AfterHemisphereLetter(*afterLatitudeLetter, u'E', u'W', fields.west);
    if (!afterLongitudeLetter)
        return std::nullopt;
    fields.longitude = TextUpToBlank(*afterLongitudeLetter);
    fields.afterLongitude = afterLongitudeLetter->sliced(fields.longitude.size());
    return fields;
}

QStringView Pcx5AltitudeText(QStringView afterLongitude)
{
    // The date holds no colon; the time "hh:mm:ss" two.
    const qsizetype firstColon = afterLongitude.indexOf(u':');
    if (firstColon < 0)
        return {};
    const QStringView afterHours = afterLongitude.sliced(firstColon + 1);
    const qsizetype secondColon = afterHours.indexOf(u':');
    // Past the two digits of the seconds and one separator.
    const qsizetype altitudeStart = secondColon + 4;
    if (secondColon < 0 || altitudeStart > afterHours.size())
        return {};
    return TextUpToBlank(SkipLeadingBlanks(afterHours.sliced(altitudeStart)));
}

QStringView TextUpToBlank(QStringView text)
{
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? text : text.first(blank);
}

QStringView SkipLeadingBlanks(QStringView text)
{
    while (!text.isEmpty() && text.front().unicode() < 33)
        text = text.sliced(1);
    return text;
}
