#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <span>

class QPaintDevice;
class QPrinter;

// Draws a picture onto a paint device (an image, a PDF page, a printer page)
// so that it fills the given size in the device's own units.
using PaintPicture = std::function<void(QPaintDevice& device, const QSize& size)>;

enum class PictureFormat { Png, Jpeg, Bmp, Pdf };

// The format a file name asks for by its extension, in any case; nothing for
// an extension of no picture format.
std::optional<PictureFormat> PictureFormatOf(const QString& path);

struct PictureFormatEntry {
    PictureFormat format;
    const char* description;  // as a file dialog lists it
    const char* extension;    // the one given to new files, without the point
};

// Every format, in the order of PictureFormat.
std::span<const PictureFormatEntry> PictureFormats();
const PictureFormatEntry& PictureFormatInfo(PictureFormat format);

// The types a save dialog offers for pictures, "Text|mask|Text|mask".
QString PictureFileTypes();

// The picture encoded in the format, at the size (pixels; points for PDF).
// BMP is written with 24 bits a pixel. Throws FileError when encoding fails.
QByteArray EncodePicture(PictureFormat format, const QSize& size, const PaintPicture& paint);

// Saves the picture in the format its extension names, written whole or not at
// all. Throws FileError with the file name and the reason, also for an
// extension of no known format.
void SavePicture(const QString& path, const QSize& size, const PaintPicture& paint);

// Prints the picture over the whole page of the printer: one page.
void PrintPicture(QPrinter& printer, const PaintPicture& paint);
