#include "positioning/GpsFileWalk.h"

#include "platform/NumberFormat.h"

#include <QFileInfo>
#include <QXmlStreamReader>
#include <cmath>
#include <limits>

namespace {

// What one entity may expand to, in characters: far more than any number or
// name of a GPS file, far less than an expansion bomb.
constexpr int kEntityExpansionLimit = 4096;

// An XML reader over a GPS file that never reads another file: a document
// type declaring an external entity counts as damage. It is fed the whole file
// as if more might follow, so that the text of an element the file ends in is
// not lost with the damage.
class GpsXmlReader : public QXmlStreamReader {
public:
    explicit GpsXmlReader(const QByteArray& bytes)
    {
        setEntityExpansionLimit(kEntityExpansionLimit);
        addData(bytes);
    }

    TokenType Next()
    {
        const TokenType token = readNext();
        if (token == DTD) {
            for (const QXmlStreamEntityDeclaration& entity : entityDeclarations()) {
                if (!entity.systemId().isEmpty() || !entity.publicId().isEmpty())
                    raiseError(QStringLiteral("external entity \"%1\" is not read").arg(entity.name()));
            }
        }
        return hasError() ? Invalid : token;
    }

    struct ElementText {
        QString text;
        // False when the file is damaged inside the element: the text is what
        // stood before the damage.
        bool whole = true;
    };

    // The character data of the element just started, up to its end, without
    // that of child elements.
    ElementText Text()
    {
        const QString endTag = QStringLiteral("</%1>").arg(qualifiedName());
        ElementText element;
        int depth = 1;
        for (TokenType token = readNext(); token != Invalid; token = readNext()) {
            if (token == Characters && depth == 1)
                element.text += text();
            else if (token == StartElement)
                ++depth;
            else if (token == EndElement && --depth == 0)
                return element;
        }
        element.whole = false;
        m_damage = DamageText();
        if (error() == PrematureEndOfDocumentError && depth == 1) {
            // Character data waits for what follows it; an end tag lets it out.
            addData(endTag.toUtf8());
            if (readNext() == Characters)
                element.text += text();
        }
        return element;
    }

    std::optional<QStringView> Attribute(QStringView localName) const
    {
        for (const QXmlStreamAttribute& attribute : attributes()) {
            if (attribute.name() == localName)
                return attribute.value();
        }
        return std::nullopt;
    }

    // The text that tells the user where the file is damaged; empty when it is not.
    QString Damage(const QString& fileName) const
    {
        const QString damage = m_damage.isEmpty() && hasError() ? DamageText() : m_damage;
        if (damage.isEmpty())
            return {};
        return QStringLiteral("%1: the GPS file is damaged at %2; the points before it were read.").arg(fileName, damage);
    }

private:
    QString DamageText() const
    {
        // Columns are counted from 1, as editors show them.
        return QStringLiteral("line %1, column %2 (%3)").arg(lineNumber()).arg(columnNumber() + 1).arg(errorString());
    }

    QString m_damage;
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

QString WalkGpx(const QByteArray& bytes, const QString& fileName, const GpxVisitor& visitor)
{
    GpsXmlReader reader(bytes);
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
            point.name = pointName.text;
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
                visitor.trackName(trackName.text);
        }
    }
    return reader.Damage(fileName);
}

QString WalkKml(const QByteArray& bytes, const QString& fileName, const std::function<bool(const KmlTuple&)>& tuple)
{
    GpsXmlReader reader(bytes);
    while (!reader.atEnd()) {
        if (reader.Next() != QXmlStreamReader::StartElement || reader.name() != u"coordinates")
            continue;
        const GpsXmlReader::ElementText coordinates = reader.Text();
        if (!ForEachKmlTuple(coordinates.text, !coordinates.whole, tuple))
            return {};
        if (!coordinates.whole)
            break;
    }
    return reader.Damage(fileName);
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
