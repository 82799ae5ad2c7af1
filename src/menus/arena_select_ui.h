// The arena's card on the start menu: locked behind chains with the stars
// that open it until the star total reaches the arena's threshold, then
// pressable with the number of arena levels won. Its look is recomputed on
// every activation and follows language changes while shown. Pressing an
// open card tints its plank until the pointer lifts; the click is the hub's.
#pragma once

#include "platform/core/event.h"
#include "platform/localization/localized_string.h"
#include "platform/math/vec.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/ui/pointer_event_data.h"

#include <string>

namespace engine {
class Entity;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class ArenaData;

class ArenaSelectUI final : public engine::Component,
                            public engine::ui::IPointerDownHandler,
                            public engine::ui::IPointerUpHandler {
public:
    static constexpr engine::Color kLockedPosterColor{0.45f, 0.45f, 0.45f, 1.0f};
    static constexpr const char* kStarFilledIcon = "<sprite name=\"starFilled\">";

    engine::Ref<engine::ui::Image> _poster;
    engine::Ref<engine::Entity> _chainlock;
    engine::Ref<engine::ui::Image> _plank;
    engine::Ref<engine::ui::Text> _textLevelReached;
    ArenaData* _arenaData = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnPointerUp(engine::ui::PointerEventData& data) override;

    // "Level 4/30": arena levels won out of all of them.
    static std::string LevelsWonText(const ArenaData& arena);

private:
    bool Unlocked() const;

    engine::Ref<engine::ui::Button> _button;
    engine::Color _plankDefaultColor = engine::Color::White();
    engine::LocalizedString _localizedStringUnlocksAt;
    engine::Subscription _unlocksAtChanged;
};
