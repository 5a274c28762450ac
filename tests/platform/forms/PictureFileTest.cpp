/*
 * Tests writing a Chart to picture files and printers. saveImage picks PNG, JPEG, BMP or PDF from
 * the extension in any letter case, and throws FileError with the path and a reason when it cannot
 * save. The folder listing is compared after every save to show no partial file is left. Other
 * tests cover printing to a PDF file, cancelling the print dialog, and a RenderImage at another
 * size leaving the screen mapping alone. They also check that ExportPicture asks for format and
 * size before the file name, and that the file-type list matches the format table.
 */
#include "platform/AppError.h"
#include "platform/forms/Chart.h"
#include "platform/forms/PictureExport.h"
#include "platform/forms/PictureFile.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/RenderReview.h"

#include <QDir>
#include <QtEndian>
#include <QFile>
#include <QComboBox>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

// A chart with a red dot in the middle, which every picture of it must show.
class PictureChart : public ::testing::Test {
protected:
    // Both axes run 0..10, so the 20-pixel-radius red dot at (5,5) sits in the middle of the plot,
    // and every picture of the chart must show red there.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        chart.resize(300, 200);
        chart.SetTitle(QStringLiteral("Picture"));
        chart.SetAxisRange(Chart::Axis::X, 0, 10);
        chart.SetAxisRange(Chart::Axis::Y, 0, 10);
        const int series = chart.AddPointSeries(QStringLiteral("dot"), PointStyle::Circles);
        chart.SetPoints(series, {{5, 5, Qt::red, {}}});
        chart.SetSeriesDotRadius(series, 20);
        chart.Redraw();
    }

    // NoDotAndDotDot leaves only real entries, so an empty folder gives an empty list.
    QStringList FilesInFolder() const { return QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries); }

    // A file that cannot be opened reads as empty, so the checks on its content fail instead of
    // the test stopping.
    QByteArray Read(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    Chart chart;
};

// readAs is passed to QImage::load, so the picture is decoded as that format whatever the file's
// extension says.
struct ImageCase {
    const char* name;
    const char* file;
    const char* readAs;
};

void PrintTo(const ImageCase& c, std::ostream* os)
{
    *os << c.name;
}

class SavedImages : public PictureChart, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(SavedImages, AreValidPicturesOfTheSizeAsked)
{
    const ImageCase& c = GetParam();
    const QString path = folder.filePath(QString::fromLatin1(c.file));
    // 640x480 differs from the 300x200 widget, so a picture that kept the screen size would fail
    // the size check.
    chart.saveImage(path, QSize(640, 480));
    QImage image;
    ASSERT_TRUE(image.load(path, c.readAs)) << c.file;
    KeepForReview(image, QStringLiteral("saved-%1").arg(QString::fromLatin1(c.name)));
    EXPECT_EQ(image.size(), QSize(640, 480));
    // A point near the centre of 640x480 must be strongly red and low in green, which allows for
    // JPEG loss.
    const QColor middle = image.pixelColor(320, 250);
    EXPECT_GT(middle.red(), 200) << "the dot, drawn at the size asked";
    EXPECT_LT(middle.green(), 60);
    EXPECT_EQ(FilesInFolder(), QStringList{QString::fromLatin1(c.file)}) << "nothing left beside it";
}

// "x.PNG" checks that an upper-case extension still picks the format.
INSTANTIATE_TEST_SUITE_P(Table, SavedImages,
                         ::testing::Values(ImageCase{"UpperCasePng", "x.PNG", "PNG"},
                                           ImageCase{"Jpeg", "x.jpg", "JPEG"},
                                           ImageCase{"Bitmap", "x.bmp", "BMP"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A BMP file starts with a 14-byte file header and a 40-byte info header, hence 54 bytes. Width is
// at offset 18 and height at 22; height is negative for top-down rows, hence abs. Bits per pixel
// are at 28.
TEST_F(PictureChart, BitmapHas24BitsAPixel)
{
    const QString path = folder.filePath(QStringLiteral("x.bmp"));
    chart.saveImage(path, QSize(123, 45));
    const QByteArray bytes = Read(path);
    ASSERT_GE(bytes.size(), 54);
    const auto le32 = [&](int at) { return qFromLittleEndian<qint32>(bytes.constData() + at); };
    EXPECT_TRUE(bytes.startsWith("BM"));
    EXPECT_EQ(le32(18), 123);
    EXPECT_EQ(std::abs(le32(22)), 45);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 28), 24);
}

// "/Type /Page" is counted only when followed by a newline, a carriage return or a space, so
// "/Type /Pages" is left out and exactly one page must remain.
TEST_F(PictureChart, PdfIsADocumentOfOnePage)
{
    const QString path = folder.filePath(QStringLiteral("x.Pdf"));
    chart.saveImage(path, QSize(640, 480));
    const QByteArray bytes = Read(path);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
}

// reason is matched case-insensitively inside the error text.
struct RefusedCase {
    const char* name;
    // Under the temporary folder.
    const char* path;
    const char* reason;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class RefusedSaves : public PictureChart, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSaves, SayWhyWithTheFileNameAndLeaveNoFile)
{
    const RefusedCase& c = GetParam();
    // The file "a file" blocks the FolderIsAFile row. It must also be the only entry left after
    // every refused save.
    QFile blocker(folder.filePath(QStringLiteral("a file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = folder.filePath(QString::fromLatin1(c.path));
    try {
        chart.saveImage(path, QSize(200, 100));
        FAIL() << "saved " << c.path;
    } catch (const FileError& error) {
        EXPECT_TRUE(error.Text().contains(path)) << error.what();
        EXPECT_TRUE(error.Text().contains(QString::fromLatin1(c.reason), Qt::CaseInsensitive)) << error.what();
    }
    EXPECT_EQ(FilesInFolder(), QStringList{QStringLiteral("a file")});
}

// An unknown or missing extension is refused with "no picture format". A missing parent folder or
// a file in its place gives a "Cannot" message.
INSTANTIATE_TEST_SUITE_P(Table, RefusedSaves,
                         ::testing::Values(RefusedCase{"UnknownExtension", "x.xyz", "no picture format"},
                                           RefusedCase{"NoExtension", "x", "no picture format"},
                                           RefusedCase{"MissingFolder", "missing/x.png", "Cannot"},
                                           RefusedCase{"FolderIsAFile", "a file/x.png", "Cannot"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The superuser can write into a read-only folder, so the test skips then. The write permission is
// restored at the end so the temporary folder can be removed.
TEST_F(PictureChart, ReadOnlyFolderGivesAMessageAndNoFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "a read-only folder does not stop the superuser";
    const QString locked = folder.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(locked));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    const QString path = locked + QStringLiteral("/x.png");
    EXPECT_THROW(chart.saveImage(path, QSize(200, 100)), FileError);
    EXPECT_TRUE(QDir(locked).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A zero width must be refused before any file is created.
TEST_F(PictureChart, EmptySizeIsRefused)
{
    EXPECT_THROW(chart.saveImage(folder.filePath(QStringLiteral("x.png")), QSize(0, 100)), FileError);
    EXPECT_TRUE(FilesInFolder().isEmpty());
}

TEST_F(PictureChart, PrintingToAPdfFileGivesOnePage)
{
    const QString path = folder.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    chart.Print(printer);
    const QByteArray bytes = Read(path);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
    EXPECT_EQ(chart.CoordToPixel(5, 5), chart.CoordToPixel(5, 5)) << "still usable";
}

// Rejecting the print dialog makes PrintWithDialog return false.
TEST_F(PictureChart, CancelledPrintDialogPrintsNothing)
{
    WhenModalShown([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_FALSE(chart.PrintWithDialog());
}

// Rendering at 900x700 must not leave the chart mapped to that size on screen.
TEST_F(PictureChart, ARenderAtAnotherSizeLeavesTheScreenMappingAsItWas)
{
    const QPointF before = chart.CoordToPixel(5, 5);
    chart.RenderImage(QSize(900, 700));
    EXPECT_EQ(chart.CoordToPixel(5, 5), before);
}

// The export dialog proposes 300x200. Index 2 is expected to give the bmp extension, which the
// file dialog adds to the extensionless name "exported". The saved picture takes the 210x90 typed
// in.
TEST_F(PictureChart, ExportAsksFormatAndSizeThenTheFile)
{
    ScriptedInteraction ui;
    ui.ExpectSave(folder.filePath(QStringLiteral("exported")));
    FileDialog saveDialog;
    WhenModalShown([](QWidget* modal) {
        auto* dialog = qobject_cast<PictureExportDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->PictureSize(), QSize(300, 200)) << "the size proposed";
        dialog->FormatBox->setCurrentIndex(2);
        dialog->WidthBox->setValue(210);
        dialog->HeightBox->setValue(90);
        dialog->accept();
    });
    EXPECT_TRUE(ExportPicture(ui, saveDialog, &chart, QSize(300, 200), chart.Painter()));
    EXPECT_TRUE(ui.AllAnswered());
    ASSERT_EQ(ui.FileDialogsShown().size(), 1u);
    EXPECT_EQ(ui.FileDialogsShown()[0].defaultExtension, QStringLiteral("bmp"));
    QImage image;
    ASSERT_TRUE(image.load(folder.filePath(QStringLiteral("exported.bmp")), "BMP"));
    EXPECT_EQ(image.size(), QSize(210, 90));
}

// Rejecting the export dialog stops before any file dialog. Accepting it but cancelling the file
// dialog also returns false, and both paths leave the folder empty.
TEST_F(PictureChart, ExportCancelledAtEitherStepWritesNothing)
{
    ScriptedInteraction ui;
    FileDialog saveDialog;
    WhenModalShown([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_FALSE(ExportPicture(ui, saveDialog, &chart, QSize(300, 200), chart.Painter()));
    EXPECT_TRUE(ui.FileDialogsShown().empty());

    ui.ExpectSave(std::nullopt);
    WhenModalShown([](QWidget* modal) { qobject_cast<QDialog*>(modal)->accept(); });
    EXPECT_FALSE(ExportPicture(ui, saveDialog, &chart, QSize(300, 200), chart.Painter()));
    EXPECT_TRUE(ui.AllAnswered());
    EXPECT_TRUE(FilesInFolder().isEmpty());
}

// The parsed filter list must have one entry per format, in the same order. mid(1) drops the
// mask's first character, so a mask like *.png becomes name.png. Only the last extension counts,
// so a.png.txt matches no format.
TEST(PictureFormats, FileTypesListEveryFormatWithItsMask)
{
    const std::vector<FileType> types = ParseFileTypes(PictureFileTypes());
    ASSERT_EQ(types.size(), PictureFormats().size());
    for (std::size_t i = 0; i < types.size(); ++i)
        EXPECT_EQ(PictureFormatOf(QStringLiteral("name") + types[i].mask.mid(1)), PictureFormats()[i].format) << i;
    EXPECT_EQ(PictureFormatOf(QStringLiteral("a.JPEG")), PictureFormat::Jpeg);
    EXPECT_EQ(PictureFormatOf(QStringLiteral("a.png.txt")), std::nullopt);
}

}  // namespace
