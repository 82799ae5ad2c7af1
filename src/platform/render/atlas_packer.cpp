/*
 * Assigns each image a spot by growing rows on pages, with no record of freed space. Insert offers
 * the image to the pages in order through TryPlace and opens a new page when they refuse. The
 * shelf cursors move only on success, so a failed try leaves a page unchanged.
 */
#include "platform/render/atlas_packer.h"

#include <algorithm>

namespace engine {

AtlasPacker::AtlasPacker(PixelSize pageSize, int padding)
    : _pageSize(pageSize), _padding(std::max(0, padding)) {}

// The returned reference holds only until the next page is added, since the vector may reallocate.
AtlasPacker::Page& AtlasPacker::NewPage(PixelSize size) {
    Page page;
    page.size = size;
    page.nextShelfY = _padding;
    _pages.push_back(page);
    return _pages.back();
}

bool AtlasPacker::TryPlace(Page& page, int width, int height, AtlasPlacement& out, int pageIndex) {
    if (page.full) {
        return false;
    }
    // The shelf that wastes the least height above the image.
    Shelf* best = nullptr;
    for (Shelf& shelf : page.shelves) {
        if (shelf.height >= height && shelf.nextX + width + _padding <= page.size.width &&
            (best == nullptr || shelf.height < best->height)) {
            best = &shelf;
        }
    }
    if (best == nullptr && page.nextShelfY + height + _padding <= page.size.height &&
        _padding + width + _padding <= page.size.width) {
        // With padding 2, a first 100x50 image makes a shelf at y 2; nextShelfY becomes 54 and
        // nextX becomes 104.
        page.shelves.push_back(Shelf{page.nextShelfY, height, _padding});
        page.nextShelfY += height + _padding;
        best = &page.shelves.back();
    }
    if (best == nullptr) {
        return false;
    }
    out = AtlasPlacement{pageIndex, best->nextX, best->y};
    best->nextX += width + _padding;
    return true;
}

AtlasPlacement AtlasPacker::Insert(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    AtlasPlacement placement;
    const bool oversized =
        width + 2 * _padding > _pageSize.width || height + 2 * _padding > _pageSize.height;
    if (oversized) {
        Page& page = NewPage({width + 2 * _padding, height + 2 * _padding});
        // Marking it full keeps later images off this exactly sized page.
        page.full = true;
        return AtlasPlacement{PageCount() - 1, _padding, _padding};
    }
    for (std::size_t i = 0; i < _pages.size(); ++i) {
        if (TryPlace(_pages[i], width, height, placement, static_cast<int>(i))) {
            return placement;
        }
    }
    NewPage(_pageSize);
    // Cannot fail: the oversized test above already proved that the image fits an empty page.
    TryPlace(_pages.back(), width, height, placement, PageCount() - 1);
    return placement;
}

}  // namespace engine
