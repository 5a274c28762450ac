#pragma once

#include "positioning/GpsImport.h"
#include "tests/support/QtPrinters.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A temporary folder for GPS files written by a test.
class GpsFileFolder {
public:
    QString Path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    QString Write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = Path(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
        return path;
    }

private:
    QTemporaryDir m_dir;
};

// The point picker's list of a file, read as the commands read it.
inline std::shared_ptr<const GpsPointList> PickerList(const QString& path)
{
    return ReadGpsFileContent(path, NullProgress::Instance()).list;
}
