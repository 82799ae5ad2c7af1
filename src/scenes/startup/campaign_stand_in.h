// Until the faction maps exist, the main menu's stand-in lists every open
// faction's levels as tiles: the level number, the stars won, a lock on a
// level not yet opened. Tapping an open tile plays that level, so a player
// can work through the campaign from start to finish. Paths for scripts:
// "Placeholder/Campaign/Faction0/Level3".
#pragma once

namespace engine {
class World;
}  // namespace engine

namespace game {

void AddCampaignStandIn(engine::World& world);

}  // namespace game
