/*
 * Assembles a whole run of the program: it creates the host, loads the content, registers the
 * scenes and report entries, picks the first scene and hands control to the host's loop. The
 * options for a level, a replay or a creative code each become one function, enterInstead, which
 * start-up receives in place of opening the main menu. Battle settings, the last battle's record
 * and the replay store are shared between the scene builders and the report through shared
 * pointers. Bad options end the run with 2 and content that fails to load with 1, both before the
 * loop begins.
 */
#include "scenes/game_app.h"

#include "battle/battle_replay_player.h"
#include "core/faction_data.h"
#include "core/faction_level_data.h"
#include "core/game_manager.h"
#include "core/placeable_item_data.h"
#include "core/special_attack_data.h"
#include "monetisation/ad_report.h"
#include "platform/app/app_host.h"
#include "platform/core/log.h"
#include "platform/physics/physics_layers.h"
#include "platform/render/render_system.h"
#include "platform/services/ad_network.h"
#include "platform/services/ui_ad_overlay.h"
#include "platform/services/ui_store_overlay.h"
#include "platform/ui/find_ui_element.h"
#include "platform/ui/ui_renderer.h"
#include "platform/ui/ui_sprite_set.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widget_gallery.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/resume_offer.h"
#include "scenes/creative/creative_scene.h"
#include "scenes/game_content.h"
#include "scenes/main_menu/main_menu_content.h"
#include "scenes/main_menu/main_menu_scene.h"
#include "scenes/playground/playground_scene.h"
#include "scenes/playground/scene_switch_button.h"
#include "scenes/startup/game_scenes.h"
#include "scenes/startup/title_screen.h"
#include "scenes/tutorial/tutorial_scene.h"
#include "scenes/ui_kit.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>

namespace game {
namespace {

// Beyond the game's five scenes: the playground, and the widget gallery
// opened from it.
constexpr int kPlaygroundScene = 5;
// Shares one registry with the GameManager scene numbers, so it must differ from each of them.
constexpr int kWidgetGalleryScene = 10;

// Selects faction f and its level l for --start-level; false when the
// catalogue has no such level.
bool SelectStartLevel(GameManager& game, int f, int l) {
    // Negative numbers are refused before the cast, which would turn -1 into a huge index. With
    // three factions, 0 to 2 pass and 3 is refused.
    if (f < 0 || f >= static_cast<int>(game.Factions.size())) {
        return false;
    }
    FactionData* faction = game.Factions[static_cast<std::size_t>(f)];
    if (l < 0 || l >= static_cast<int>(faction->Levels().size())) {
        return false;
    }
    // Both indexes are known to be good by now, so a refused pair leaves the previous selection
    // untouched.
    game.SelectFaction(faction);
    game.SelectFactionLevel(faction->Levels()[static_cast<std::size_t>(l)]);
    return true;
}

// Turns the record into the report's "battle" object; the key names are what readers of the report
// look up.
engine::RunReport::Json BattleReport(const BattleRecord& record) {
    engine::RunReport::Json battle = engine::RunReport::Json::object();
    battle["result"] = record.Result;
    battle["stars"] = record.Stars;
    battle["playerCrossed"] = record.PlayerCrossed;
    battle["enemyCrossed"] = record.EnemyCrossed;
    battle["checksum"] = record.Checksum;
    battle["itemsPlaced"] = record.ItemsPlaced;
    battle["specialAttacksUsed"] = record.SpecialAttacksUsed;
    battle["speed"] = record.Speed;
    return battle;
}

}  // namespace

// The order of the steps matters: services and art come before the title screen, content before
// the menu data that uses its catalogue, and registrations before the first LoadScene. nextBattle
// may be empty; when set, it is asked once before the first battle of a --start-level run and, in
// unscripted headless runs, again after each decided one. Returning true means it has taken over
// what happens next.
int RunGame(const engine::GameOptions& options, NextBattle nextBattle) {
    // The battle plays the level picked before it; on its own it has none.
    if (options.startScene == GameManager::kBattleScene && !options.startLevel) {
        std::cerr << "game: --scene " << GameManager::kBattleScene
                  << " is the battle and needs its level: use --start-level F:L\n";
        return 2;
    }
    engine::AppHost::StartError error;
    std::unique_ptr<engine::AppHost> host = engine::AppHost::Create(options, error);
    if (!host) {
        std::cerr << "game: " << error.message << "\n";
        return error.exitCode;
    }
    engine::World& world = host->GetWorld();

    const auto layersFile = std::filesystem::path(host->ContentDir()) / "physics" / "layers.json";
    // Errors here end the run, unlike the sprite problems further down, which are only printed.
    const auto layerErrors = engine::LoadPhysicsLayers(world, layersFile.string());
    if (!layerErrors.empty()) {
        for (const auto& e : layerErrors) {
            std::cerr << "game: " << e << "\n";
        }
        return 1;
    }

    // The UI reads pointers right after the Input service the host installed.
    engine::ui::UiSystem& ui = engine::ui::UiSystem::Install(world);
    ui.SetMinimumTextSize(ui_kit::kReadableTextSize);
    // Replayed commands are carried out after the taps of the same tick.
    BattleReplayPlayer::InstallHook(world);
    const auto iconDir = std::filesystem::path(host->ContentDir()) / "art" / "ui" / "icons";
    for (const auto& problem : ui.Sprites().LoadSvgFolder(iconDir.string(), 96, 1.0f)) {
        std::cerr << "game: " << problem << "\n";
    }
    // The battle's button slots and bars, sliced on their 24-pixel rims.
    struct HudArt {
        const char* name;
        int width;
        int height;
        float border;
    };
    // Each name serves twice: "unit_button" is read from art/ui/hud/unit_button.svg and registered
    // as "hud/unit_button". The border is the same on all four sides, so a 160-pixel button keeps
    // a 112-pixel middle to stretch, and the 48-pixel-high score bar only 8 pixels of height
    // between its rims of 20.
    for (const HudArt& art :
         {HudArt{"unit_button", 160, 160, 24.0f}, HudArt{"unit_button_selected", 160, 160, 24.0f},
          HudArt{"item_button", 160, 160, 24.0f}, HudArt{"item_button_selected", 160, 160, 24.0f},
          HudArt{"scorebar_back", 400, 48, 20.0f}}) {
        const auto file = std::filesystem::path(host->ContentDir()) / "art" / "ui" / "hud" /
                          (std::string(art.name) + ".svg");
        std::string problem;
        const engine::ui::RectOffset border{art.border, art.border, art.border, art.border};
        if (ui.Sprites().LoadSvg(std::string("hud/") + art.name, file.string(), art.width,
                                 art.height, border, 1.0f, problem) == nullptr) {
            std::cerr << "game: " << problem << "\n";
        }
    }
    // The render, ad and store services are optional; where one is absent, its part of the UI is
    // simply not attached.
    if (auto* render = world.GetService<engine::RenderSystem>()) {
        engine::ui::UiRenderer::Attach(world, *render);
    }
    // The ad is drawn with the UI, above every screen of the game.
    if (auto* ads = world.GetService<engine::AdNetwork>()) {
        engine::UiAdOverlay::Attach(world, *ads);
    }
    if (auto* store = world.GetService<engine::LocalStore>()) {
        engine::UiStoreOverlay::Attach(world, *store);
    }
    host->SetElementFinder([](engine::World& w, const std::string& path) {
        return engine::ui::FindUiElement(w, path);
    });

    // The title and loading screen, drawn at once: loading the content takes
    // a while, and the player's first frame is the game's, not a black window.
    BuildTitleScreen(world);
    // The host's loop starts only at the end of this function, so this frame has to be drawn by
    // hand. It needs the UI renderer attached above.
    if (auto* render = world.GetService<engine::RenderSystem>()) {
        render->RenderFrame();
    }

    // The menu content adds to this same list later, and the check there covers both loads: a
    // problem noted by a load that still returned content also ends the run.
    std::vector<std::string> problems;
    std::unique_ptr<GameContent> content = GameContent::Load(world, host->ContentDir(), problems);
    if (!content) {
        for (const auto& p : problems) {
            std::cerr << "game: " << p << "\n";
        }
        return 1;
    }

    // The last battle of the run, for the report.
    auto record = std::make_shared<BattleRecord>();
    // The entry is a function, so the values are read when the report asks for them. The snapshot
    // has to come before the record is read; with no monitor in the world, the record is reported
    // as it was last left.
    host->Report().Set("battle", [record, &world] {
        if (auto* monitor = world.FindFirst<BattleRunMonitor>(true)) {
            monitor->Snapshot();
        }
        return BattleReport(*record);
    });

    // What the player owns of each battle consumable, in enum order.
    host->Report().Set("placeableItems", [] {
        engine::RunReport::Json owned = engine::RunReport::Json::array();
        if (const GameManager* game = GameManager::Instance) {
            for (const PlaceableItemData* item : game->PlaceableItems) {
                owned.push_back(item->QuantityOwned);
            }
        }
        return owned;
    });
    host->Report().Set("specialAttacks", [] {
        engine::RunReport::Json owned = engine::RunReport::Json::array();
        if (const GameManager* game = GameManager::Instance) {
            for (const SpecialAttackData* attack : game->SpecialAttacks) {
                owned.push_back(attack->QuantityOwned);
            }
        }
        return owned;
    });

    // The battle scene's builder takes a copy of these options when it is registered below, so
    // every field must be set before then. Record and Replays are shared pointers, so the copy
    // still refers to the same objects.
    BattleSceneOptions battle;
    battle.Autoplay = options.autoplay;
    battle.Record = record;
    battle.Replays = std::make_shared<BattleReplays>(BattleReplays::Setup{
        BattleContentHash(host->ContentDir()), GAME_VERSION, options.recordFile});
    std::optional<BattleReplay> replay;
    // The stream is tested after reading, so a file that does not open gives "cannot be read",
    // while one that opens but does not parse gives the parser's reason. Either way replay stays
    // empty and the run ends with 2.
    if (!options.replayFile.empty()) {
        std::ifstream in(options.replayFile, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string reason = in ? std::string() : "cannot be read";
        if (in) {
            replay = BattleReplay::FromJson(text.str(), reason);
        }
        if (!replay) {
            std::cerr << "game: --replay " << options.replayFile << ": " << reason << "\n";
            return 2;
        }
    }
    // A battle started from the command line with nobody scripting it ends
    // the run once it is decided.
    if (options.headless && options.startLevel && options.scriptFile.empty()) {
        // The finished record goes to nextBattle first; the run quits only when there is no such
        // callback or it returns false.
        battle.QuitAfterBattle = [h = host.get(), record, next = nextBattle] {
            if (!next || !next(h->GetWorld(), *record)) {
                h->RequestQuit();
            }
        };
    }

    RegisterAdReport(host->Report());

    // A battle started from the command line goes through start-up like any
    // run, so it plays on the stored progress and its win is stored.
    std::function<void()> enterInstead;
    if (options.startLevel) {
        const auto [f, l] = *options.startLevel;
        // Selecting here checks the numbers at once, so a bad pair fails with a message instead of
        // after start-up.
        if (!SelectStartLevel(content->Game(), f, l)) {
            std::cerr << "game: --start-level " << f << ":" << l
                      << ": the catalogue has no such faction and level\n";
            return 2;
        }
        // f and l are structured bindings, which lambdas could not capture directly before C++20,
        // hence f = f. nextBattle gets an empty record because nothing has been fought yet. If it
        // declines, the level is selected again right before the battle loads, whatever start-up
        // did to the selection in between.
        enterInstead = [f = f, l = l, &world, next = nextBattle] {
            if (next && next(world, BattleRecord{})) {
                return;
            }
            if (GameManager* game = GameManager::Instance) {
                SelectStartLevel(*game, f, l);
                game->LoadScene(GameManager::kBattleScene);
            }
        };
    }
    // A replay, a start level and a creative code exclude one another, so at most one of them sets
    // enterInstead.
    if (replay) {
        if (options.startLevel || !options.creativeCode.empty()) {
            std::cerr << "game: --replay plays its own level: leave out --start-level\n";
            return 2;
        }
        auto replays = battle.Replays;
        // The replay must be queued before SelectQueued can find its level. This first selection
        // tests that the game has the level; enterInstead repeats it when the battle is about to
        // load.
        replays->Watch(*replay);
        if (!replays->SelectQueued(content->Game())) {
            std::cerr << "game: --replay " << options.replayFile
                      << ": the recorded level is not one this game has\n";
            return 2;
        }
        // Shared by the report entry and the callback below; until a verdict arrives, the report
        // shows the default one.
        auto verdict = std::make_shared<BattleReplayPlayer::Verdict>();
        host->Report().Set("replay", [verdict] {
            engine::RunReport::Json j = engine::RunReport::Json::object();
            j["same"] = verdict->Same;
            j["message"] = verdict->Message;
            return j;
        });
        // Headless runs end on the verdict with 0 for a match and 3 for a difference, which a
        // calling script can tell from the 1 and 2 of a failed start. With a window, the message
        // is printed and the game stays open.
        replays->OnVerdict = [verdict, h = host.get(),
                              headless = options.headless](const BattleReplayPlayer::Verdict& v) {
            *verdict = v;
            std::cout << "game: " << v.Message << "\n";
            if (headless) {
                h->SetExitCode(v.Same ? 0 : 3);
                h->RequestQuit();
            }
        };
        enterInstead = [replays] {
            if (GameManager* game = GameManager::Instance) {
                replays->SelectQueued(*game);
                game->LoadScene(GameManager::kBattleScene);
            }
        };
    }
    if (!options.creativeCode.empty()) {
        if (options.startLevel) {
            std::cerr << "game: --creative-code and --start-level: choose one\n";
            return 2;
        }
        std::string reason;
        // An empty function means the code did not read, and reason then says why.
        enterInstead = CreativeCodeEntry(content->Game(), options.creativeCode, reason);
        if (!enterInstead) {
            std::cerr << "game: --creative-code: " << reason << "\n";
            return 2;
        }
    }
    // Start-up (0) with the save backend.
    const auto startupProblems =
        RegisterStartupScenes(world, host->Report(), std::move(enterInstead));
    if (!startupProblems.empty()) {
        for (const auto& e : startupProblems) {
            std::cerr << "game: " << e << "\n";
        }
        return 1;
    }
    // Held by a shared pointer because the scene's builder keeps it and uses it again each time
    // the menu is built.
    auto menu = std::make_shared<MainMenuContent>(
        MainMenuContent::Load(host->ContentDir(), content->Catalogue(), problems));
    if (!problems.empty()) {
        for (const auto& p : problems) {
            std::cerr << "game: " << p << "\n";
        }
        return 1;
    }
    // The menu's first build of a run offers to go back into a battle the
    // game was killed in.
    auto offered = std::make_shared<bool>(!options.replayFile.empty());
    // offered lives outside the builder so that it lasts from one menu build to the next. It is
    // set before the log is looked for, so a first visit that finds nothing also uses up the
    // offer. With --replay it starts true and no offer is made.
    world.Scenes().Register(
        GameManager::kMainMenuScene, "MainMenu",
        [menu, offered, replays = battle.Replays](engine::World& w) {
            BuildMainMenuScene(w, *menu);
            if (*offered) {
                return;
            }
            *offered = true;
            if (std::optional<BattleReplay> log = replays->TakeInterruptedLog(w)) {
                ShowResumeOffer(w, replays, std::move(*log));
            }
        });
    RegisterMainMenuReport(world, host->Report());
    world.Scenes().Register(GameManager::kTutorialScene, "Tutorial", BuildTutorialScene);
    RegisterTutorialReport(world, host->Report());
    // The engine's playground, outside the game's five scenes: --scene 5. Its
    // way back starts the game properly, through start-up.
    world.Scenes().Register(kPlaygroundScene, "Playground", [](engine::World& w) {
        playground::BuildPlaygroundScene(w);
        // The playground leads to the gallery and to start-up, and the gallery leads back to the
        // playground. The two buttons sit 280 apart, at -620 and -900.
        playground::AddSceneSwitchButton(w, "PlaygroundMenu", "Widgets", "Widgets", {1, 1},
                                         {-620, -70}, kWidgetGalleryScene);
        playground::AddSceneSwitchButton(w, "PlaygroundMenu", "Game", "Play the game", {1, 1},
                                         {-900, -70}, GameManager::kStartupScene);
    });
    world.Scenes().Register(kWidgetGalleryScene, "WidgetGallery", [](engine::World& w) {
        engine::ui::BuildWidgetGallery(w, nullptr);
        playground::AddSceneSwitchButton(w, "GalleryCanvas", "Back", "Back", {0, 1}, {150, -70},
                                         kPlaygroundScene);
    });
    world.Scenes().Register(GameManager::kBattleScene, "Battle",
                            [battle](engine::World& w) { BuildBattleScene(w, battle); });
    world.Scenes().Register(GameManager::kCreativeScene, "Creative",
                            [](engine::World& w) { BuildCreativeScene(w); });
    RegisterCreativeReport(world, host->Report());

    // A start level wins over --scene: with both given, the run begins in start-up, which then
    // enters the battle. A replay or creative code does not force this; its entry is used only
    // when start-up runs.
    const int first = options.startLevel ? GameManager::kStartupScene
                                         : options.startScene.value_or(GameManager::kStartupScene);
    // Checked after all the registrations, since a scene registered later would be refused here.
    if (!world.Scenes().Has(first)) {
        std::cerr << "game: --scene " << first << ": no such scene\n";
        return 2;
    }
    world.Scenes().LoadScene(first);
    return host->Run();
}

}  // namespace game
