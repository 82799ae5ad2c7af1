// The UI's sprites by name: built-in shapes made at start-up (flat white,
// rounded panels for nine-slicing, a soft shadow, a circle, a ring), icons
// rasterised from SVG files, and sprites from the game's atlases added by
// reference. An engine service (UiSystem::Install adds it); sprites never
// move once added, so widgets keep `const UiSprite*`. Building the shapes
// costs about a millisecond; each icon is one SVG rasterisation.
#pragma once

#include "platform/core/event.h"
#include "platform/ui/ui_bitmap.h"
#include "platform/ui/ui_sprite.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {
struct Sprite;
}  // namespace engine

namespace engine::ui {

class UiSpriteSet final {
public:
    // Built-in names.
    static constexpr const char* kPanel = "Panel";                // radius 24 units, nine-slice
    static constexpr const char* kPanelSmall = "PanelSmall";      // radius 12 units
    static constexpr const char* kPanelOutline = "PanelOutline";  // 5-unit ring, radius 24
    static constexpr const char* kShadow = "Shadow";              // soft 24-unit falloff
    static constexpr const char* kCircle = "Circle";
    static constexpr const char* kWhite = "White";

    UiSpriteSet();
    // Waits for art still being drawn in the background (stopping after the
    // file in hand).
    ~UiSpriteSet();
    UiSpriteSet(const UiSpriteSet&) = delete;
    UiSpriteSet& operator=(const UiSpriteSet&) = delete;

    const UiSprite* Find(std::string_view name) const;
    // Adds or replaces a sprite whose texture someone else owns.
    const UiSprite* Add(UiSprite sprite);
    // Adds a sprite drawing the whole of a bitmap this set keeps.
    const UiSprite* AddBitmap(std::string name, std::unique_ptr<UiBitmap> bitmap,
                              RectOffset border = {}, float pixelsPerUnit = 1.0f);
    // Rasterises every .svg in folder to pixelSize × pixelSize and adds it
    // under its file name without extension, drawn at pixelsPerUnit.
    // Returns the problems met (an unreadable file), one line each.
    std::vector<std::string> LoadSvgFolder(const std::string& folder, int pixelSize,
                                           float pixelsPerUnit);
    // One SVG rasterised to width × height pixels and added as name, with
    // nine-slice borders in those pixels; nullptr and a message on failure.
    const UiSprite* LoadSvg(std::string name, const std::string& file, int width, int height,
                            RectOffset border, float pixelsPerUnit, std::string& error);
    // One SVG of a batch: rasterised to width × height pixels, added as name.
    struct SvgRequest {
        std::string name;
        std::string file;
        int width = 0;
        int height = 0;
        RectOffset border{};
        float pixelsPerUnit = 1.0f;
    };
    // Many SVGs at once, rasterised on every core and added in request
    // order; names already present are kept as they are. Returns the
    // problems met, one line each.
    std::vector<std::string> LoadSvgs(const std::vector<SvgRequest>& requests);
    // The same on a worker thread, for big art a screen can show a moment
    // later: each sprite is added on the main thread once drawn (the UI adds
    // what is ready at the start of every frame), in request order, and
    // announced by OnSpriteAdded. Names already present or loading are
    // skipped; problems are logged.
    void LoadSvgsInBackground(std::vector<SvgRequest> requests);
    // Asked for in the background and not added yet.
    bool IsLoading(std::string_view name) const;
    // Adds what the workers have drawn so far. Main thread only.
    void AddFinishedLoads();
    // Waits for every background drawing and adds it (a screenshot shows the
    // screen as it will look, whatever the machine's speed).
    void FinishBackgroundLoads();
    // A sprite drawn in the background has just been added.
    Event<const std::string&> OnSpriteAdded;
    // A sprite of the game's atlases under its own name, drawn from its
    // atlas page (no copy of the pixels).
    const UiSprite* AddAtlasSprite(const Sprite& sprite);
    // One SVG file as RGBA pixels; nullptr and a message on failure.
    static std::unique_ptr<UiBitmap> RasteriseSvg(const std::string& file, int width, int height,
                                                  std::string& error);

private:
    std::map<std::string, std::unique_ptr<UiSprite>, std::less<>> _sprites;
    std::vector<std::unique_ptr<UiBitmap>> _bitmaps;
    // Background drawing: one worker per batch, stopped between files; what
    // they drew waits in _finished (guarded by _finishedMutex) for the main thread.
    struct Drawn {
        SvgRequest request;
        std::unique_ptr<UiBitmap> bitmap;
        std::string error;
    };
    std::set<std::string, std::less<>> _loading;
    std::vector<std::thread> _workers;
    std::atomic<bool> _stopWorkers{false};
    std::mutex _finishedMutex;
    std::vector<Drawn> _finished;
};

}  // namespace engine::ui
