/*
 * Tests how a file kind is found from a path's extension. It also checks when the raw-reader
 * registry returns a reader, the captions and data-set classes of device types 1 to 11, class
 * registration by a family, and reading the device type from a header.
 */
#include "common/DataFileKinds.h"

#include "common/TKytralLintor.h"
#include "common/TKytralSequora.h"
#include "common/TKytralVorlex.h"
#include "platform/MemoryStream.h"

#include <gtest/gtest.h>
#include <typeinfo>

TEST(DataFileKinds, KindByExtension)
{
    // Only the last extension counts, case does not matter, and an extension holding a code takes
    // the kind of the first code in the order.
    const struct {
        const char* name;
        TFileKind kind;
    } cases[] = {
        {"/data/run.k3m", TFileKind::K3M},
        {"/data/run.K3R", TFileKind::K3R},
        {"C:\\data\\run.Qnt", TFileKind::QNT},
        {"run.vmn", TFileKind::VMN},
        {"run.bin", TFileKind::BIN},
        {"run.BIN", TFileKind::BIN},
        {"run.binary", TFileKind::BIN},  // a longer extension holding the code
        {"run.k3mbin", TFileKind::K3M},  // the first code in the order wins
        {"run.old.bin", TFileKind::BIN},
        {"run.bin.bak", TFileKind::None},
        {"run.dat", TFileKind::None},
        {"run", TFileKind::None},
        {"/data/survey.bin/run", TFileKind::None},  // a folder's extension is not the file's
        {"", TFileKind::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileKindOf(QString::fromLatin1(c.name)), c.kind);
    }
}

TEST(DataFileKinds, RawReadersAreFoundOnlyOnceRegistered)
{
    // A new registry finds no reader for any kind.
    TRawFileReaders readers;
    for (TFileKind kind : {TFileKind::K3M, TFileKind::K3R, TFileKind::QNT, TFileKind::VMN, TFileKind::BIN})
        EXPECT_EQ(readers.Find(kind), nullptr);

    int reads = 0;
    readers.Register(TFileKind::K3R, {[] { return std::make_unique<TKytral>(); },
                                      [&](TKytral&, MemoryStream&, const TRawReadContext&) { ++reads; }});
    // Registers BIN and QNT with factories, but without reader functions.
    readers.Register(TFileKind::BIN, {[] { return std::make_unique<TKytral>(); }, {}});
    readers.Register(TFileKind::QNT, {[] { return std::make_unique<TKytral>(); }, {}});  // no reader function

    ASSERT_NE(readers.Find(TFileKind::K3R), nullptr);
    // Find returns a reader only for a raw kind registered with a reader function: BIN is not raw,
    // QNT has no function, and K3M was never registered.
    EXPECT_EQ(readers.Find(TFileKind::BIN), nullptr) << "the binary file is not a raw kind";
    EXPECT_EQ(readers.Find(TFileKind::QNT), nullptr);
    EXPECT_EQ(readers.Find(TFileKind::K3M), nullptr);
}

TEST(DataFileKinds, DeviceTypeClassesAndCaptions)
{
    // A null class: the family keeps its own record layout and has no class yet.
    const std::type_info* none = nullptr;
    const struct {
        int type;
        const char* caption;
        const std::type_info* cls;
    } cases[] = {
        {1, "KYTRAL V9.xx", none},
        {2, "KYTRAL Tiko switch", none},
        {3, "KYTRAL multi electodes", &typeid(TKytralSequora)},
        {4, "KYTRAL Lintor", &typeid(TKytralLintor)},
        {5, "KYTRAL multi electodes", &typeid(TKytral)},
        {6, "Tavik 6", none},
        {7, "KYTRAL Tiko", none},
        {8, "KYTRAL Quint/ TAVIK Quint", &typeid(TKytral)},
        {9, "Vorlex", &typeid(TKytralVorlex)},
        {10, "Tavik 6 - 20", none},
        {11, "Tavik 10", &typeid(TKytralVorlex)},
    };
    const TDataSetClasses classes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(DeviceCaption(c.type), QString::fromLatin1(c.caption));
        // Types with their own record layout are exactly those without a class, and CanOpen is
        // true exactly for types with a class.
        EXPECT_EQ(HasOwnRecordLayout(c.type), c.cls == none);
        EXPECT_EQ(classes.CanOpen(c.type), c.cls != none);
        std::unique_ptr<TKytral> data = classes.Create(c.type);
        if (c.cls == none) {
            EXPECT_EQ(data, nullptr);
            continue;
        }
        ASSERT_NE(data, nullptr);
        const TKytral& made = *data;
        EXPECT_EQ(typeid(made), *c.cls);
        // Types 5 and 8 make a plain TKytral, and it must carry the requested device type.
        if (*c.cls == typeid(TKytral)) {
            EXPECT_EQ(data->FDeviceType, c.type);
        }
    }
    // Values outside 1 to 11 have an empty caption, and nothing can open or create them.
    for (int type : {-1, 0, 12, 13, 255, 256}) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(DeviceCaption(type).isEmpty());
        EXPECT_FALSE(classes.CanOpen(type));
        EXPECT_EQ(classes.Create(type), nullptr);
    }
}

TEST(DataFileKinds, AFamilyRegistersItsClass)
{
    class TFamily : public TKytral {};
    TDataSetClasses classes;
    // Registering type 1, which has no class by default, makes Create build the family's class.
    classes.Register(1, [] { return std::make_unique<TFamily>(); });
    classes.Register(12, [] { return std::make_unique<TFamily>(); });
    const std::unique_ptr<TKytral> data = classes.Create(1);
    ASSERT_NE(data, nullptr);
    const TKytral& made = *data;
    EXPECT_EQ(typeid(made), typeid(TFamily));
    EXPECT_EQ(classes.Create(12), nullptr) << "no class makes type 12 open";
}

TEST(DataFileKinds, DeviceTypeNeedsAWholeHeader)
{
    // The device type is the byte at offset 4, read unsigned, so 200 stays 200.
    QByteArray header(TKytral::kHeaderSize, '\0');
    header[4] = char(9);
    EXPECT_EQ(DeviceTypeOfFile(header), 9);
    header[4] = char(200);
    EXPECT_EQ(DeviceTypeOfFile(header), 200);
    // A header one byte short gives -1 even though byte 4 is present, as do the 5-byte and 4-byte
    // images.
    EXPECT_EQ(DeviceTypeOfFile(header.left(TKytral::kHeaderSize - 1)), -1);
    EXPECT_EQ(DeviceTypeOfFile(QByteArray("\x02\0\0\x80\x09", 5)), -1);
    EXPECT_EQ(DeviceTypeOfFile(QByteArray(4, '\0')), -1);
}
