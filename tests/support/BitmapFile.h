#pragma once

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// The file is a Windows bitmap of 24 bits a pixel.
inline void ExpectBitmap24(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = file.readAll();
    ASSERT_GT(bytes.size(), 30);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(uint8_t(bytes[28]), 24);
}
