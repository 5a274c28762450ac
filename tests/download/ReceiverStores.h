#pragma once

// Small builders of receiver and V9 stores for the tests, fuzz seeds and
// benchmarks: frames and stored records with chosen fields, and file images.

#include "download/ReceiverRecords.h"
#include "common/RowKeep.h"
#include "download/StoredRecordFamily.h"
#include "tests/download/InstrumentImages.h"

#include <QByteArray>
#include <QList>
#include <cstring>
#include <initializer_list>

// A store that holds a measurement, with its array code and spacing values.
template <typename Record>
Record StoreOf(int arrayCode, std::initializer_list<float> g, float vp = 100.0f, float in = 10.0f)
{
    Record r;
    std::memset(&r, 0, sizeof r);
    r.Frame.StoreFlag = 1;
    r.Frame.Array = int8_t(arrayCode);
    int i = 0;
    for (float value : g)
        r.Frame.G[i++] = value;
    r.Frame.Vp = vp;
    r.Frame.In = in;
    return r;
}

// The file image of a fresh data set of the class followed by the records.
template <typename Family, typename Record>
QByteArray ImageOf(std::initializer_list<Record> records)
{
    Family family;
    QByteArray image = family.FStream.Bytes();
    for (const Record& r : records)
        image += BytesOf(r);
    return image;
}

// Every row kept, labelled from 1.
inline TRowKeepList AllKept(int count)
{
    TRowKeepList rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({true, QByteArray::number(i + 1)});
    return rows;
}

// Stores numbered 1..count for a simulated instrument: array codes 0-9 in
// turn, and each store's Vp is its number, so the data set tells which
// stores it kept.
template <typename Record>
QList<QByteArray> NumberedStoreFrames(int count)
{
    QList<QByteArray> frames;
    for (int i = 1; i <= count; ++i)
        frames << BytesOf(StoreOf<Record>((i - 1) % 10, {1.0f, 11.0f, 5.0f, 20.0f}, float(i)).Frame);
    return frames;
}

// The numbers of the stores in a data set's file image.
inline QList<int> KeptStoreNumbers(StoredRecordFamily& data)
{
    data.LoadFromStream();
    QList<int> kept;
    for (int i = 0; i < data.RecordCount(); ++i)
        kept << int(data.Record(i)->Vp);
    return kept;
}
