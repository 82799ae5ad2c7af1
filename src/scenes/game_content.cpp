/*
 * Turns a content directory into game data and world services that scenes can use, or into a list
 * of problems. Load reads the catalogue, creates the manager entities, fills the sound, sprite,
 * interface and template services, then checks the template names the catalogue uses. The order
 * matters: the catalogue feeds the steps after it, battle sprites must be in before they are
 * shared with the interface, and templates before their names are checked. Messages collect in the
 * caller's vector, and the content is handed over only if that vector is empty at the end.
 */
#include "scenes/game_content.h"

#include "analytics/analytics_manager.h"
#include "battle/audio_manager_sounds.h"
#include "battle/battle_content.h"
#include "core/catalogue_loader.h"
#include "core/creative_level_data.h"
#include "core/faction_data.h"
#include "core/game_manager.h"
#include "core/placeable_item_data.h"
#include "core/special_attack_data.h"
#include "core/unit_data.h"
#include "monetisation/ad_manager.h"
#include "persistence/save_manager.h"
#include "platform/core/log.h"
#include "platform/render/sprite_library.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/entity_template.h"
#include "platform/runtime/world.h"
#include "platform/ui/ui_sprite_set.h"
#include "presentation/sound_bank.h"
#include "scenes/shop/purchase_complete_layer.h"

#include <filesystem>

namespace {

// The catalogue's icons and banners are battle art; the interface draws the
// same atlas regions under the same names.
void ShareArtWithInterface(engine::World& world, const ContentCatalogue& catalogue) {
    auto* sprites = world.GetService<engine::SpriteLibrary>();
    auto* ui = world.GetService<engine::ui::UiSpriteSet>();
    // Both services are optional here: without either one nothing is shared and no problem is
    // reported.
    if (sprites == nullptr || ui == nullptr) {
        return;
    }
    // Names the interface already has are left alone, so an icon used by several records is no
    // trouble and existing interface art is not replaced.
    auto share = [&](const std::string& name) {
        if (name.empty() || ui->Find(name) != nullptr) {
            return;
        }
        if (const engine::Sprite* sprite = sprites->FindSprite(name)) {
            ui->AddAtlasSprite(*sprite);
        } else {
            // Missing art is only logged. It does not go into the problem list, so it does not
            // stop start-up by itself.
            engine::Log().warn("Content: no art \"{}\" for the interface", name);
        }
    };
    for (const auto& faction : catalogue.Factions) {
        share(faction->UI().Icon());
        share(faction->UI().BannerVictory());
        share(faction->UI().BannerDefeat());
        for (const UnitData* unit : faction->Units()) {
            share(unit->UI().Icon());
        }
    }
    for (const auto& item : catalogue.PlaceableItems) {
        share(item->Icon());
    }
    for (const auto& attack : catalogue.SpecialAttacks) {
        share(attack->Icon());
    }
    for (const auto& crystals : catalogue.CrystalProducts) {
        share(crystals->Icon());
    }
    if (catalogue.CreativeLevel != nullptr) {
        for (const auto& decoration : catalogue.CreativeLevel->CreativeItemDB()) {
            share(decoration.Icon);
        }
    }
}

}  // namespace

std::unique_ptr<GameContent> GameContent::Load(engine::World& world, const std::string& contentDir,
                                               std::vector<std::string>& problems) {
    const std::filesystem::path root(contentDir);
    CatalogueLoadResult loaded = CatalogueLoader::Load(root / "catalogue");
    for (const auto& p : loaded.Problems) {
        problems.push_back(p.ToString());
    }
    // The steps below need the catalogue, so this failure returns at once. Later steps keep
    // collecting instead, so that one run can report problems from several of them.
    if (!loaded.Ok()) {
        return nullptr;
    }
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    std::unique_ptr<GameContent> content(new GameContent());
    content->_catalogue = std::move(loaded.Catalogue);

    // Templates name their unit records, so the game state holds the
    // catalogue before they are read.
    engine::Entity* managers = world.CreateEntity("Managers");
    content->_game = managers->AddComponent<GameManager>();
    managers->AddComponent<SaveManager>();
    // Analytics records the run's events from the first scene on, while the
    // player consents.
    managers->AddComponent<AnalyticsManager>();
    // The catalogue sits on the heap behind a unique_ptr, so its address stays the same when the
    // content object is handed to the caller.
    content->_game->WireContent(*content->_catalogue);

    // Every sound of the game, and the battle's way to them.
    for (auto& p : CreateAudioManager(world, root).errors) {
        problems.push_back(std::move(p));
    }
    AudioManagerSounds::Install(world);

    if (auto* sprites = world.GetService<engine::SpriteLibrary>()) {
        for (auto& p : LoadBattleSprites(*sprites, (root / "art").string())) {
            problems.push_back(std::move(p));
        }
    }
    // This has to follow LoadBattleSprites, because the names are looked up in the library that
    // call fills.
    ShareArtWithInterface(world, *content->_catalogue);
    // Rewarded ads live as long as the run, like the other managers.
    world.CreateEntity("AdManager")->AddComponent<AdManager>();
    game::BuildPurchasesListener(world, *content->_catalogue);
    for (auto& p : LoadBattleTemplates(world, (root / "templates").string())) {
        problems.push_back(std::move(p));
    }
    // Every unit a battle can send must be buildable. Every placeable
    // item and every creative decoration too.
    if (const auto* library = world.GetService<engine::TemplateLibrary>()) {
        // Used only as text in messages; nothing is read from it here. The first unit of the
        // second faction is reported as Factions/1/Units/0/Template, counting from zero.
        const std::string file = (root / "catalogue" / "factions.json").string();
        auto require = [&](const std::string& name, const std::string& path) {
            if (library->Find(name) == nullptr) {
                problems.push_back(file + ": " + path + ": unknown template \"" + name + "\"");
            }
        };
        const auto& factions = content->_catalogue->Factions;
        for (std::size_t f = 0; f < factions.size(); ++f) {
            const auto& units = factions[f]->Units();
            for (std::size_t u = 0; u < units.size(); ++u) {
                const std::string path =
                    "Factions/" + std::to_string(f) + "/Units/" + std::to_string(u);
                require(units[u]->Template(), path + "/Template");
                // A unit names a second template for its freeze effect, and it must exist just
                // like the unit's own.
                require(units[u]->FreezeEffect().ExplosionTemplate(),
                        path + "/FreezeEffect/ExplosionTemplate");
            }
        }
        // Placeable items get a different file name in their messages, so they do not go through
        // the require helper, which is tied to factions.json.
        const std::string products = (root / "catalogue" / "products.json").string();
        const auto& items = content->_catalogue->PlaceableItems;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (library->Find(items[i]->Template()) == nullptr) {
                problems.push_back(products + ": PlaceableItems/" + std::to_string(i) +
                                   "/Template: unknown template \"" + items[i]->Template() + "\"");
            }
        }
        if (const CreativeLevelData* creative = content->_catalogue->CreativeLevel) {
            // Hides the outer name on purpose of the messages below, which point to creative.json.
            const std::string file = (root / "catalogue" / "creative.json").string();
            const auto& db = creative->CreativeItemDB();
            for (std::size_t i = 0; i < db.size(); ++i) {
                if (library->Find(db[i].Template) == nullptr) {
                    problems.push_back(file + ": CreativeLevel/CreativeItemDB/" +
                                       std::to_string(i) + "/Template: unknown template \"" +
                                       db[i].Template + "\"");
                }
            }
        }
    }
    // The whole vector is tested, including anything the caller had in it before the call, so it
    // must be passed in empty.
    if (!problems.empty()) {
        return nullptr;
    }
    return content;
}
