// A cannon shot's blast: plays its sound on start and removes its entity
// once the animation playing on it has run one length. Its damage comes
// from an AreaDamage beside it that strikes on start.
#pragma once

#include "battle/battle_sound.h"
#include "platform/runtime/component.h"

namespace engine {
class Animator;
}  // namespace engine

class Mortar final : public engine::Component {
public:
    void ReadFields(engine::FieldReader& fields) override;
    void Awake() override;
    void Start() override;

private:
    BattleSound _sound = BattleSound::Explosion;
    engine::Ref<engine::Animator> _animator;
};
