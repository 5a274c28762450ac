/*
 * Turns a paint callback into picture bytes or a file. The format comes from the path's extension.
 * PNG, JPEG and BMP are painted onto a white RGB32 image and encoded in memory through
 * QImageWriter. PDF is painted onto a single page sized in points. SavePicture encodes first and
 * only then hands the bytes to WriteFileAtomically, rewrapping any FileError with the path. The
 * Formats table follows the enum order, which PictureFormatInfo relies on and PictureFileTypes
 * turns into the dialog's type list.
 */
#include "platform/forms/PictureFile.h"

#include "platform/AppError.h"
#include "platform/AtomicFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>

namespace {

// Keep entries in the order of PictureFormat's enumerators, because PictureFormatInfo indexes this
// table by the enum's integer value.
constexpr PictureFormatEntry Formats[] = {
    {PictureFormat::Png, "PNG picture (*.png)", "png"},
    {PictureFormat::Jpeg, "JPEG picture (*.jpg)", "jpg"},
    {PictureFormat::Bmp, "Bitmap (*.bmp)", "bmp"},
    {PictureFormat::Pdf, "PDF document (*.pdf)", "pdf"},
};

QImage PaintImage(const QSize& size, const PaintPicture& paint)
{
    QImage image(size, QImage::Format_RGB32);
    // The fill comes first because a freshly made QImage holds uninitialised pixels, and anything
    // the callback leaves unpainted would end up in the file.
    image.fill(Qt::white);
    paint(image, size);
    return image;
}

QByteArray EncodeImage(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes straight into bytes, so bytes holds the whole encoded picture once the
    // writer is done.
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A failed write, for example for a format with no image plugin, throws with Qt's own reason
    // appended to the message.
    if (!writer.write(image))
        throw FileError(QStringLiteral("The picture could not be encoded: %1").arg(writer.errorString()));
    return bytes;
}

QByteArray EncodePdf(const QSize& size, const PaintPicture& paint)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // One unit a point, so the page is exactly the size asked.
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        // A 400×300 size gives a page of 400 by 300 points, and the callback's coordinates are in
        // the same units.
        writer.setPageSize(QPageSize(QSizeF(size), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Painting must happen while the writer exists, and closing the block destroys it, which
        // ends the document and flushes it into bytes before the return.
        paint(writer, size);
    }
    return bytes;
}

}  // namespace

std::optional<PictureFormat> PictureFormatOf(const QString& path)
{
    // suffix() takes the text after the last dot, so "map.v2.JPEG" gives "jpeg", and a name
    // without a dot gives an empty extension that matches nothing.
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("png"))
        return PictureFormat::Png;
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return PictureFormat::Jpeg;
    if (extension == QLatin1String("bmp"))
        return PictureFormat::Bmp;
    if (extension == QLatin1String("pdf"))
        return PictureFormat::Pdf;
    return std::nullopt;
}

std::span<const PictureFormatEntry> PictureFormats()
{
    return Formats;
}

const PictureFormatEntry& PictureFormatInfo(PictureFormat format)
{
    // There is no bound check here, so a value outside the enumerators would read past the table.
    return Formats[static_cast<int>(format)];
}

QString PictureFileTypes()
{
    QStringList parts;
    for (const PictureFormatEntry& entry : Formats)
        parts << QString::fromLatin1(entry.description) << QStringLiteral("*.") + QLatin1String(entry.extension);
    return parts.join(QLatin1Char('|'));
}

QByteArray EncodePicture(PictureFormat format, const QSize& size, const PaintPicture& paint)
{
    // isEmpty is true for a width or height of zero or less, so a 0×100 request throws before the
    // callback is ever called.
    if (size.isEmpty())
        throw FileError(QStringLiteral("A picture needs a width and a height of at least one pixel."));
    switch (format) {
    case PictureFormat::Png:
        return EncodeImage(PaintImage(size, paint), "png");
    case PictureFormat::Jpeg:
        return EncodeImage(PaintImage(size, paint), "jpeg");
    case PictureFormat::Bmp:
        // Without an alpha channel the bitmap comes out with 24 bits a pixel,
        // which every reader of bitmaps takes.
        return EncodeImage(PaintImage(size, paint).convertToFormat(QImage::Format_RGB888), "bmp");
    case PictureFormat::Pdf:
        return EncodePdf(size, paint);
    }
    // Only a value outside the enumerators gets here, and it gives an empty byte array.
    return {};
}

void SavePicture(const QString& path, const QSize& size, const PaintPicture& paint)
{
    const std::optional<PictureFormat> format = PictureFormatOf(path);
    if (!format)
        throw FileError(QStringLiteral("Cannot save \"%1\": the extension names no picture format "
                                       "(.png, .jpg, .bmp or .pdf).")
                            .arg(path));
    QByteArray bytes;
    try {
        bytes = EncodePicture(*format, size, paint);
    } catch (const FileError& error) {
        // The result reads like: Cannot save "x.png". The picture could not be encoded: and then
        // Qt's reason.
        throw FileError(QStringLiteral("Cannot save \"%1\". %2").arg(path, error.Text()));
    }
    // This is reached only after encoding succeeded, so a failed encode never touches the file on
    // disk.
    WriteFileAtomically(path, bytes);
}

void PrintPicture(QPrinter& printer, const PaintPicture& paint)
{
    // The whole page rectangle, (0, 0) to (width - 1, height - 1).
    paint(printer, QSize(printer.width() - 1, printer.height() - 1));
}
