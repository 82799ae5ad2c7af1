// Places rectangles (sprite images) on atlas pages with a shelf packer: each
// page is filled with rows ("shelves") as tall as their first image, and an
// image goes on the lowest-waste shelf it fits, else on a new shelf, else on
// a new page. Every image keeps `padding` empty pixels to its neighbours and
// to the page edges, so linear filtering never bleeds one sprite into
// another. Pure bookkeeping: no pixels, no textures. O(pages × shelves).
#pragma once

#include "platform/render/render_backend.h"

#include <vector>

namespace engine {

struct AtlasPlacement {
    int page = 0;
    int x = 0;
    int y = 0;
};

class AtlasPacker final {
public:
    explicit AtlasPacker(PixelSize pageSize = {2048, 2048}, int padding = 2);

    // Finds a place for a width x height image. One larger than a page gets a
    // page of its own, exactly its size plus padding.
    AtlasPlacement Insert(int width, int height);

    int PageCount() const { return static_cast<int>(_pages.size()); }
    PixelSize PageSize(int page) const { return _pages[static_cast<std::size_t>(page)].size; }
    int Padding() const { return _padding; }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int nextX = 0;
    };
    struct Page {
        PixelSize size;
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
        bool full = false;
    };

    bool TryPlace(Page& page, int width, int height, AtlasPlacement& out, int pageIndex);
    Page& NewPage(PixelSize size);

    PixelSize _pageSize;
    int _padding;
    std::vector<Page> _pages;
};

}  // namespace engine
