// Placing sprite images on atlas pages: never overlapping, always padded,
// spilling onto new pages, and giving oversized images a page of their own.
#include "platform/render/atlas_packer.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using engine::AtlasPacker;
using engine::AtlasPlacement;

struct Placed {
    AtlasPlacement at;
    int w;
    int h;
};

// Rectangles grown by the padding on every side must not overlap, and every
// rectangle keeps the padding from its page's edges.
void ExpectPaddedAndDisjoint(const AtlasPacker& packer, const std::vector<Placed>& placed) {
    const int pad = packer.Padding();
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Placed& a = placed[i];
        const engine::PixelSize page = packer.PageSize(a.at.page);
        EXPECT_GE(a.at.x, pad);
        EXPECT_GE(a.at.y, pad);
        EXPECT_LE(a.at.x + a.w + pad, page.width);
        EXPECT_LE(a.at.y + a.h + pad, page.height);
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const Placed& b = placed[j];
            if (a.at.page != b.at.page) {
                continue;
            }
            const bool apart = a.at.x + a.w + pad <= b.at.x || b.at.x + b.w + pad <= a.at.x ||
                               a.at.y + a.h + pad <= b.at.y || b.at.y + b.h + pad <= a.at.y;
            EXPECT_TRUE(apart) << "rect " << i << " and " << j << " touch on page " << a.at.page;
        }
    }
}

TEST(AtlasPacker, MixedSizesNeverOverlapAndKeepTheirPadding) {
    AtlasPacker packer({512, 512}, 2);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> side(4, 150);
    std::vector<Placed> placed;
    for (int i = 0; i < 120; ++i) {
        const int w = side(rng);
        const int h = side(rng);
        placed.push_back({packer.Insert(w, h), w, h});
    }
    EXPECT_GT(packer.PageCount(), 1);
    ExpectPaddedAndDisjoint(packer, placed);
}

TEST(AtlasPacker, FullPageSpillsOntoANewOne) {
    AtlasPacker packer({64, 64}, 1);
    // Four 30 × 30 squares fit a 64 page with 1 px padding (1+30+1+30+1 = 63).
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(packer.Insert(30, 30).page, 0) << i;
    }
    const AtlasPlacement fifth = packer.Insert(30, 30);
    EXPECT_EQ(fifth.page, 1);
    EXPECT_EQ(fifth.x, 1);
    EXPECT_EQ(fifth.y, 1);
    // A small one still finds room on a page with space left.
    EXPECT_EQ(packer.Insert(10, 10).page, 1);
}

TEST(AtlasPacker, ImageLargerThanAPageGetsItsOwnPage) {
    AtlasPacker packer({256, 256}, 2);
    packer.Insert(10, 10);
    const AtlasPlacement big = packer.Insert(300, 100);
    EXPECT_EQ(big.page, 1);
    EXPECT_EQ(packer.PageSize(1), (engine::PixelSize{304, 104}));
    // Nothing else lands on the oversized page.
    EXPECT_EQ(packer.Insert(10, 10).page, 0);
    EXPECT_EQ(packer.Insert(256, 10).page, 2);
}

}  // namespace
