// The ice shattering off a thawing or dying frozen unit: plays its sound on
// start; its SpriteAnimation shows the shards and removes the entity.
#pragma once

#include "battle/battle_sound.h"
#include "platform/runtime/component.h"

class IceExplosion final : public engine::Component {
public:
    void ReadFields(engine::FieldReader& fields) override;
    void Start() override;

private:
    BattleSound _sound = BattleSound::Defrost;
};
