// Writes each export's file of one survey into a folder, for the programs
// users read them with (read_exports.py). Next to each file, "<file>.rows"
// holds the number of data lines it must have. The process takes the
// locale of its environment, as the program does.
#include "common/SpreadsheetExport.h"
#include "exports/ColumnExports.h"
#include "exports/SoundingExport.h"
#include "exports/SurferExport.h"
#include "exports/UbcExport.h"
#include "mainwindow/ColumnCaptions.h"
#include "platform/DateTime.h"

#include "tests/support/SurveyBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

void WriteRows(const QString& file, int rows)
{
    QFile out(file + QStringLiteral(".rows"));
    if (!out.open(QIODevice::WriteOnly) || out.write(QByteArray::number(rows)) < 0)
        throw FileError(QStringLiteral("Cannot write %1").arg(out.fileName()));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: export_samples FOLDER\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    try {
        // Every fifth row unkept, resistivities and SP of both signs and sizes.
        auto data = SurveyBuilder()
                        .Electrodes(24, 2.5f)
                        .Levels(5)
                        .IpWindows(10, 40.0f)
                        .Each([](int row, TQuintMesure& r) {
                            r.Rho = 12.345f * float(row + 1) * (row % 7 == 0 ? 1000.0f : 1.0f);
                            r.Sp = row % 2 ? -float(row) / 3.0f : float(row) * 2.5f;
                            r.Vp = -1234.5678f / float(row + 1);
                            r.DateTime = DateTime::Encode({2020, 8, 20, row % 24, row % 60, 7, 0});
                        })
                        .Build();
        TRowKeepList rows;
        int kept = 0;
        for (int row = 0; row < data->RecordCount(); ++row) {
            rows.push_back({row % 5 != 4, {}});
            kept += rows.back().Kept ? 1 : 0;
        }

        const QString surfer = folder.filePath(QStringLiteral("surfer.dat"));
        ExportSurfer(*data, rows);
        data->FTextStream.SaveToFile(surfer);
        WriteRows(surfer, kept);

        // The array name, numbers of both signs and the date.
        std::vector<int> shown(ColumnNumber::kCount, 0);
        for (int column : {0, 1, 5, 7, 8, 9, 74})
            shown[std::size_t(column)] = 1;
        const TColumnModel columns = ColumnCaptions().Model(shown, HeaderSet::Standard);
        for (const auto& [name, separator] : {std::pair{"semicolon.csv", ';'}, std::pair{"tab.txt", '\t'}}) {
            const QString file = folder.filePath(QString::fromLatin1(name));
            ExportSpreadsheet(*data, separator, rows, columns);
            data->FTextStream.SaveToFile(file);
            WriteRows(file, kept);
        }

        const QString aarhus = folder.filePath(QStringLiteral("aarhus.txt"));
        WriteAarhusHeader(*data, ColumnCaptions().AllColumns(HeaderSet::Standard));
        ExportColumns(*data, rows, TColumnLayout::Aarhus);
        data->FTextStream.SaveToFile(aarhus);
        WriteRows(aarhus, kept);

        const QString voxi = folder.filePath(QStringLiteral("voxi.txt"));
        WriteVoxiHeader(*data);
        ExportColumns(*data, rows, TColumnLayout::Voxi);
        data->FTextStream.SaveToFile(voxi);
        WriteRows(voxi, kept);

        // Every kept row is a dipole-dipole row with a current: each is a line.
        const QString ubc = folder.filePath(QStringLiteral("ubc.dat"));
        if (ExportUbc(*data, rows, ubc, false).size() != 2)
            throw FileError(QStringLiteral("Cannot write %1").arg(ubc));
        WriteRows(ubc, kept);
        // Every one of the five levels has rows within 2.5 m of 30 m.
        const QString sounding = folder.filePath(QStringLiteral("sounding.txt"));
        ExportSounding(*data, rows, {30.0f, 5.0f, false}, ';');
        data->FTextStream.SaveToFile(sounding);
        WriteRows(sounding, 5);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
