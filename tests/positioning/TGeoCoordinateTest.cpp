/*
 * Checks TGeoCoordinate against GeographicLib's UTM projection. A point made from latitude and
 * longitude reports its standard zone, hemisphere, easting and northing. A point made from zone,
 * hemisphere text, easting and northing gives back latitude and longitude. Further tests cover the
 * projected text under any locale, longitude folding by both the constructor and the setter, exact
 * equality, the all-NaN empty coordinate, zone recomputation in the setters, and the library's own
 * errors reaching the caller.
 */
#include "positioning/TGeoCoordinate.h"

#include <GeographicLib/Constants.hpp>
#include <GeographicLib/UTMUPS.hpp>
#include <cmath>
#include <string>
#include <gtest/gtest.h>

namespace {

// Expected values from the library's own tool: echo "48.85 2.35" | GeoConvert -u -p 3.
constexpr double kParisEasting = 452314.891;
// The tool prints three decimals, so the tolerance of 0.0005 used below is half of its last digit.
constexpr double kParisNorthing = 5410984.888;

TEST(TGeoCoordinate, GeographicPointIsInItsStandardZoneAndComesBackFromItsProjection)
{
    const TGeoCoordinate paris(48.85, 2.35);
    EXPECT_EQ(paris.Zone(), 31);
    EXPECT_EQ(paris.Hemisphere(), 'n');
    EXPECT_NEAR(paris.GetEasting(), kParisEasting, 0.0005);
    EXPECT_NEAR(paris.GetNorthing(), kParisNorthing, 0.0005);

    // Zone and hemisphere are given outright here, so this checks only the inverse projection and
    // not the choice of zone.
    const TGeoCoordinate back(31, QStringLiteral("N"), paris.GetEasting(), paris.GetNorthing());
    EXPECT_EQ(back.Zone(), 31);
    // A tolerance of 1e-9 degrees is about a tenth of a millimetre on the ground, so the round
    // trip must lose essentially nothing.
    EXPECT_NEAR(back.GetLatitude(), 48.85, 1e-9);
    EXPECT_NEAR(back.GetLongitude(), 2.35, 1e-9);
}

TEST(TGeoCoordinate, ProjectedTextCarriesAPointWhateverTheRegionalSettings)
{
    // The tests also run under de_DE, whose separator is a comma.
    EXPECT_EQ(TGeoCoordinate::ProjectedText(31, QStringLiteral("N"), 500000.5, 12.25), "31N 500000.5 12.25");
    // The easting's half metre must come back to within 1e-6, so the fractional part is kept
    // between the text and the library.
    const TGeoCoordinate point(31, QStringLiteral("N"), 500000.5, 5000000);
    EXPECT_NEAR(point.GetEasting(), 500000.5, 1e-6);
    // A hemisphere text too long for the library is cut, not passed whole.
    EXPECT_LE(TGeoCoordinate::ProjectedText(31, QString(300, QLatin1Char('N')), 1, 2).size(), 100);
}

// given is the longitude passed in; stored is the exact value GetLongitude must return afterwards.
struct LongitudeCase {
    double given;
    double stored;
};

class LongitudeFold : public testing::TestWithParam<LongitudeCase> {};

TEST_P(LongitudeFold, IsFoldedOnceThenLeftToTheLibrary)
{
    // Each case runs through both the constructor and SetLongitude with exact equality, so, for
    // example, 190 must come back as exactly -170 and 730 as exactly 10 on both paths.
    EXPECT_EQ(TGeoCoordinate(10, GetParam().given).GetLongitude(), GetParam().stored);
    TGeoCoordinate set(10, 0);
    set.SetLongitude(GetParam().given);
    EXPECT_EQ(set.GetLongitude(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Edges, LongitudeFold,
                         testing::Values(LongitudeCase{180, -180}, LongitudeCase{-180, -180}, LongitudeCase{540, 180},
                                         LongitudeCase{190, -170}, LongitudeCase{-190, 170},
                                         LongitudeCase{730, 10}, LongitudeCase{2.35, 2.35}),
                         [](const testing::TestParamInfo<LongitudeCase>& info) {
                             // Test names may hold only letters, digits and underscores, so each
                             // instance is named by its index rather than by a longitude that can
                             // be negative or fractional.
                             return "Longitude" + std::to_string(info.index);
                         });

TEST(TGeoCoordinate, EqualityComparesLatitudeAndLongitudeExactly)
{
    // These are equal because a given 180 is stored as -180, as the fold cases show.
    EXPECT_EQ(TGeoCoordinate(12.5, 180), TGeoCoordinate(12.5, -180));
    // Latitudes one representable double apart already differ, so no tolerance is applied.
    EXPECT_FALSE(TGeoCoordinate(12.5, 3) == TGeoCoordinate(std::nextafter(12.5, 13.0), 3));
    const TGeoCoordinate none;
    // The default coordinate holds NaN, and NaN never compares equal, not even to itself.
    EXPECT_FALSE(none == none);
    EXPECT_TRUE(std::isnan(none.GetLatitude()));
    EXPECT_TRUE(std::isnan(none.GetLongitude()));
    EXPECT_TRUE(std::isnan(none.GetEasting()));
    EXPECT_TRUE(std::isnan(none.GetNorthing()));
    EXPECT_EQ(none.Zone(), GeographicLib::UTMUPS::INVALID);
}

TEST(TGeoCoordinate, SettersRecomputeTheZone)
{
    TGeoCoordinate point(48.85, 2.35);
    point.SetLongitude(151.5);
    // Zone 56 is floor((151.5 + 180) / 6) + 1 = 55 + 1, so the setter must replace the old zone
    // 31.
    EXPECT_EQ(point.Zone(), 56);
    point.SetLatitude(-33.75);
    EXPECT_EQ(point.Hemisphere(), 's');
    // Changing the latitude leaves the longitude set just before it untouched.
    EXPECT_EQ(point.GetLongitude(), 151.5);
}

TEST(TGeoCoordinate, ThePositionsTheLibraryRefusesRaiseItsError)
{
    try {
        TGeoCoordinate(31, QStringLiteral("X"), 500000, 5000000);
        ADD_FAILURE() << "no error";
    } catch (const GeographicLib::GeographicErr& e) {
        // The message gives the letter lowercased as x but the designation as typed, 31X.
        EXPECT_STREQ(e.what(), "Illegal hemisphere x in 31X, specify north or south");
    }
    // Latitude 91 lies beyond the pole, and the library refuses it from the constructor and from
    // the setter alike.
    EXPECT_THROW(TGeoCoordinate(91, 0), GeographicLib::GeographicErr);
    TGeoCoordinate point(45, 5);
    EXPECT_THROW(point.SetLatitude(91), GeographicLib::GeographicErr);
}

}  // namespace
