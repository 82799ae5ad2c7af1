/*
 * Fills the registry that turns component names in entity templates into C++ types.
 * LoadBattleTemplates calls it after the engine's physics, render and audio components are
 * registered and before the TemplateLibrary is built on the same registry and loads its folder.
 * Nothing is created here; the function only adds entries to the registry it is given and keeps no
 * state of its own.
 */
#include "battle/battle_components.h"

#include "battle/area_damage.h"
#include "battle/arrow.h"
#include "battle/bomb.h"
#include "battle/damage.h"
#include "battle/drop_placeable_item_effect.h"
#include "battle/fadeout_sprite.h"
#include "battle/health.h"
#include "battle/health_bar_ui.h"
#include "battle/hit_flash.h"
#include "battle/ice_explosion.h"
#include "battle/lane_draw_order.h"
#include "battle/melee_attack.h"
#include "battle/mortar.h"
#include "battle/mounted_crossbow.h"
#include "battle/movement.h"
#include "battle/placeable_item_destroyed_effect.h"
#include "battle/range.h"
#include "battle/range_attack.h"
#include "battle/rigidbody_force.h"
#include "battle/sprite_animation.h"
#include "battle/trigger_overlap.h"
#include "battle/trigger_overlap_layer.h"
#include "battle/unit_base_manager.h"
#include "platform/runtime/entity_template.h"

// The string, not the class name, is what templates refer to. If a class is renamed, its string
// has to stay as it is or the template files must change with it. A new battle component needs an
// entry here before a template can name it.
void RegisterBattleComponents(engine::ComponentRegistry& registry) {
    registry.Register<Health>("Health");
    registry.Register<Damage>("Damage");
    registry.Register<AreaDamage>("AreaDamage");
    registry.Register<Range>("Range");
    registry.Register<Movement>("Movement");
    registry.Register<RigidbodyForce>("RigidbodyForce");
    registry.Register<TriggerOverlap>("TriggerOverlap");
    registry.Register<TriggerOverlapLayer>("TriggerOverlapLayer");
    registry.Register<UnitBaseManager>("UnitBaseManager");
    registry.Register<MeleeAttack>("MeleeAttack");
    registry.Register<RangeAttack>("RangeAttack");
    registry.Register<Arrow>("Arrow");
    registry.Register<FadeoutSprite>("FadeoutSprite");
    registry.Register<SpriteAnimation>("SpriteAnimation");
    registry.Register<Mortar>("Mortar");
    registry.Register<IceExplosion>("IceExplosion");
    registry.Register<HealthBarUI>("HealthBarUI");
    registry.Register<HitFlash>("HitFlash");
    registry.Register<LaneDrawOrder>("LaneDrawOrder");
    registry.Register<MountedCrossbow>("MountedCrossbow");
    registry.Register<Bomb>("Bomb");
    registry.Register<DropPlaceableItemEffect>("DropPlaceableItemEffect");
    registry.Register<PlaceableItemDestroyedEffect>("PlaceableItemDestroyedEffect");
}
