// One city marker on a faction's map: the level's name and how it stands,
// locked (brown sign), open and never won (green sign, pulsing attack icon)
// or won with one to three stars. Recomputed on every activation. Pressing
// an open marker darkens its sign until the pointer lifts; the click is
// bound by the scene to the map menu with this marker's level.
#pragma once

#include "platform/math/vec.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/ui/pointer_event_data.h"

#include <optional>
#include <string_view>

namespace engine {
class Entity;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class FactionLevelData;
class PulseEffectUI;

class MapLevelUI final : public engine::Component,
                         public engine::ui::IPointerDownHandler,
                         public engine::ui::IPointerUpHandler {
public:
    static constexpr engine::Color kCitySignPressed{0.1612058f, 0.5188679f, 0.05139729f, 1.0f};

    FactionLevelData* _levelData = nullptr;
    engine::Ref<engine::ui::Text> _textStarsCollected;
    engine::Ref<engine::ui::Text> _textLevelName;
    // Marks an open level not yet won; carries the pulse the marker drives.
    engine::Ref<engine::Entity> _attackIcon;
    engine::Ref<engine::ui::Image> _citySign;
    engine::Color _citySignLocked{0.5294118f, 0.3137255f, 0.1254902f, 1.0f};
    engine::Color _citySignUnlocked{0.2039216f, 0.6509804f, 0.06666667f, 1.0f};

    void Awake() override;
    void OnEnable() override;

    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnPointerUp(engine::ui::PointerEventData& data) override;

    // The marker's two-line star text for 1 to 3 stars; nothing otherwise.
    static std::optional<std::string_view> StarsText(int stars);

private:
    bool Open() const;
    void SetAttackPulse(bool enabled);
    void SetCitySign(engine::Color color);

    engine::Ref<engine::ui::Button> _buttonLevel;
    engine::Ref<PulseEffectUI> _attackIconPulseEffectUI;
};
