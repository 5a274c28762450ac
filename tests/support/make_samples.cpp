// Writes the sample data files a newcomer opens to see the program at work,
// from the same survey builder the tests use, so that they follow the data
// file as it is now:
//   make_samples FOLDER
#include "tests/support/SampleSurveys.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_samples FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "make_samples: cannot make %s\n", argv[1]);
        return 1;
    }
    try {
        DipoleDipoleLine()->SaveToFile(folder.filePath(QStringLiteral("line-dipole-dipole.bin")));
        ThreeDGrid()->SaveToFile(folder.filePath(QStringLiteral("grid-3d.bin")));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_samples: %s\n", error.what());
        return 1;
    }
    return 0;
}
