/*
 * Pins down when the picture library runs a painter and when it keeps, drops or repaints pixels.
 * Painters count their calls in a captured local, and the tests compare that count after calls
 * such as Version, Find and ReleasePixels. The library is static, so the fixture clears it before
 * and after a test; the clearing afterwards also drops painters that still refer to locals of the
 * finished test body.
 */
#include <gtest/gtest.h>

#include "engine/render/PictureLibrary.h"

using namespace Engine;

// A picture added with its painter is painted once, when it is first looked up, and never for
// a run that draws nothing; a faulty painting is refused then. Once a backend has uploaded it,
// its pixels can go; the next look-up paints them again under the same version.

namespace {

Picture Square(int size, std::uint32_t pixel) {
    return {size, size, std::vector<std::uint32_t>(static_cast<size_t>(size * size), pixel)};
}

class PictureLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { PictureLibrary::Clear(); }
    void TearDown() override { PictureLibrary::Clear(); }
};

TEST_F(PictureLibraryTest, APaintedPictureIsPaintedOnceWhenFirstLookedUp) {
    int paints = 0;
    PictureLibrary::AddPainted("Coin", [&] {
        ++paints;
        return Square(3, 0xFFD23FFFu);
    });
    EXPECT_EQ(paints, 0);
    // This first look-up runs the painter. A version of 0 would mean that there is no usable
    // picture.
    std::uint64_t version = PictureLibrary::Version("Coin");
    EXPECT_NE(version, 0u);
    EXPECT_EQ(paints, 1) << "a backend asks for the version first, then uploads the picture";
    const Picture* coin = PictureLibrary::Find("Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->width, 3);
    EXPECT_EQ(coin->pixels[4], 0xFFD23FFFu);
    EXPECT_EQ(PictureLibrary::Find("Coin"), coin);
    EXPECT_EQ(PictureLibrary::Version("Coin"), version);
    EXPECT_EQ(paints, 1);
}

TEST_F(PictureLibraryTest, AddReplacesAPaintedPictureThatWasNeverPainted) {
    int paints = 0;
    PictureLibrary::AddPainted("Star", [&] {
        ++paints;
        return Square(2, 1);
    });
    // Asking for the version already paints the star, so the count is set back to 0 after the
    // replacement; from there on a call of the old painter would show.
    std::uint64_t before = PictureLibrary::Version("Star");
    ASSERT_TRUE(PictureLibrary::Add("Star", Square(4, 2)));
    paints = 0;
    // The number has to grow, so that whoever holds the old version can tell that the picture
    // changed.
    EXPECT_GT(PictureLibrary::Version("Star"), before);
    ASSERT_NE(PictureLibrary::Find("Star"), nullptr);
    EXPECT_EQ(PictureLibrary::Find("Star")->width, 4);
    EXPECT_EQ(paints, 0);
}

TEST_F(PictureLibraryTest, AFaultyPaintingIsRefusedWhenLookedUp) {
    // A 4 x 4 picture needs 16 pixels and this one has 3. The mismatch exists only once the
    // painter has run, so it shows at the look-up, as a null picture and version 0.
    PictureLibrary::AddPainted("Bad", [] { return Picture{4, 4, std::vector<std::uint32_t>(3)}; });
    EXPECT_EQ(PictureLibrary::Find("Bad"), nullptr);
    EXPECT_EQ(PictureLibrary::Version("Bad"), 0u);
}

TEST_F(PictureLibraryTest, ReleasedPixelsArePaintedAgainTheSameUnderTheSameVersion) {
    int paints = 0;
    PictureLibrary::AddPainted("Diamond", [&] {
        ++paints;
        Picture p = Square(3, 0x40C0F0FFu);
        p.pixels[4] = 0xFFFFFFFFu;
        return p;
    });
    const std::uint64_t version = PictureLibrary::Version("Diamond");
    // This is a copy and not a reference, because the release below drops the pixels that the
    // library holds.
    const std::vector<std::uint32_t> first = PictureLibrary::Find("Diamond")->pixels;
    ASSERT_EQ(paints, 1);

    EXPECT_TRUE(PictureLibrary::HoldsPixels("Diamond"));
    PictureLibrary::ReleasePixels("Diamond");
    EXPECT_FALSE(PictureLibrary::HoldsPixels("Diamond"));
    EXPECT_TRUE(PictureLibrary::Has("Diamond"));
    EXPECT_EQ(PictureLibrary::Version("Diamond"), version) << "nothing is uploaded again for no reason";
    EXPECT_EQ(paints, 1) << "the version alone paints nothing";

    // Find has to hand out pixels, so it paints again; the pointer is fetched anew instead of
    // reusing one from before the release.
    const Picture* again = PictureLibrary::Find("Diamond");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(again->width, 3);
    EXPECT_EQ(again->height, 3);
    EXPECT_EQ(again->pixels, first);
    EXPECT_EQ(PictureLibrary::Version("Diamond"), version);
    EXPECT_EQ(PictureLibrary::Find("Diamond"), again);
    EXPECT_EQ(paints, 2) << "held pixels are not painted again";
}

TEST_F(PictureLibraryTest, APictureAddedWholeKeepsItsPixels) {
    ASSERT_TRUE(PictureLibrary::Add("Flag", Square(2, 7)));
    PictureLibrary::ReleasePixels("Flag");
    // No painter could bring these pixels back, so the release leaves them in place.
    EXPECT_TRUE(PictureLibrary::HoldsPixels("Flag"));
    ASSERT_NE(PictureLibrary::Find("Flag"), nullptr);
    EXPECT_EQ(PictureLibrary::Find("Flag")->pixels, std::vector<std::uint32_t>(4, 7));
}

TEST_F(PictureLibraryTest, ReleasingANeverPaintedPictureDoesNotPaintIt) {
    int paints = 0;
    PictureLibrary::AddPainted("Hat", [&] {
        ++paints;
        return Square(2, 3);
    });
    // Neither the release nor Has needs pixels, so the painter first runs at Find.
    PictureLibrary::ReleasePixels("Hat");
    EXPECT_TRUE(PictureLibrary::Has("Hat"));
    EXPECT_FALSE(PictureLibrary::Has("Cap"));
    EXPECT_EQ(paints, 0);
    ASSERT_NE(PictureLibrary::Find("Hat"), nullptr);
    EXPECT_EQ(paints, 1);
}

} // namespace
