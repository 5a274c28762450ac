// Every family's data set, cleared after it has read a file, starts the next
// file as a data set just made would: its own device type, IP windows and
// header image, no records and no Cole-Cole values.
#include "common/TKytralVorlex.h"
#include "download/TKytralK4SequoraII.h"
#include "download/TKytralTiko.h"
#include "download/TKytralV9.h"
#include "download/TKytralZorvan.h"
#include "download/TMx4.h"
#include "download/TTavik10.h"
#include "download/TTavik6.h"
#include "download/TTiko1_1.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A native image with Cole-Cole values and without IP windows' mark: reading
// it changes every field a family sets when it is made.
QByteArray NativeImage()
{
    TKytralVorlex data;
    for (int i = 0; i < 3; ++i) {
        TQuintMesure* r = data.AppendRecord();
        r->Kind = 3;
        r->xA = float(i);
        data.FColeCole[std::size_t(i)] = {0.5f, 2.0f, 0.1f};
    }
    data.FHasColeCole = 1;
    data.SaveToStream(2, false, 0, 0);
    return data.FStream.Bytes();
}

template <typename T>
std::function<std::unique_ptr<TKytral>()> Make()
{
    return [] { return std::make_unique<T>(); };
}

TEST(FamilyClear, ClearedDataSetStartsLikeANewOne)
{
    const struct {
        const char* family;
        std::function<std::unique_ptr<TKytral>()> make;
    } families[] = {
        {"Vorlex", Make<TKytralVorlex>()},   {"Zorvan", Make<TKytralZorvan>()},
        {"K4SequoraII", Make<TKytralK4SequoraII>()}, {"Tavik10", Make<TTavik10>()},
        {"Tavik6", Make<TTavik6>()},         {"Tavik6_20", Make<TTavik6_20>()},
        {"V9", Make<TKytralV9>()},           {"Tiko", Make<TKytralTiko>()},
        {"Tiko1_1", Make<TTiko1_1>()},       {"Mx4", Make<TMx4>()},
    };
    const QByteArray image = NativeImage();
    for (const auto& f : families) {
        SCOPED_TRACE(f.family);
        const std::unique_ptr<TKytral> fresh = f.make();
        const std::unique_ptr<TKytral> reused = f.make();
        reused->FDeviceType = DeviceType::Vorlex;
        reused->FHasIpWindows = 1;
        reused->FStream.Assign(image);
        reused->LoadFromStream();
        ASSERT_GT(reused->RecordCount(), 0);
        reused->Clear();

        EXPECT_EQ(reused->FDeviceType, fresh->FDeviceType);
        EXPECT_EQ(reused->FHasIpWindows, fresh->FHasIpWindows);
        EXPECT_EQ(reused->FHasColeCole, 0);
        EXPECT_EQ(reused->RecordCount(), 0);
        EXPECT_EQ(std::as_const(*reused).FColeCole[0].Tau, 0.0f);
        // The header a family writes when made: version word and device type
        // (the comment carries the time of the clear).
        EXPECT_EQ(reused->FStream.Size(), fresh->FStream.Size());
        EXPECT_EQ(reused->FStream.Bytes().left(5), fresh->FStream.Bytes().left(5));
    }
}

}  // namespace
