/*
 * Runs the creative editor's screen on top of the level held by the GameManager. Awake claims
 * Instance and resets the level if needed, then Start draws the map and the slots from it. Map
 * changes are written to the level at once, while decorations stay on the field until StoreItems
 * copies them, which play and share do first. Popups share one backdrop and one current reference,
 * so opening one closes another. Import replaces the level and reloads the scene instead of
 * patching the screen.
 */
#include "creative/creative_manager_ui.h"

#include "analytics/analytics_manager.h"
#include "core/game_manager.h"
#include "creative/creative_item.h"
#include "creative/creative_select_team_popup_ui.h"
#include "creative/creative_share_code.h"
#include "creative/creative_unit_button_ui.h"
#include "creative/drag_manager.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/localization/localization.h"
#include "platform/localization/localized_string.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "presentation/audio_manager.h"
#include "presentation/toast_ui.h"

#include <array>
#include <string_view>

CreativeManagerUI* CreativeManagerUI::Instance = nullptr;

namespace {

// Indexed by the numeric value of LevelData::LevelMap, so the order here must follow that enum.
constexpr std::array<std::string_view, LevelData::kLevelMapCount> kMapEntries = {
    "mapHumanMountains", "mapOrcMountains", "mapDwarfMountains", "mapDwarfMountainsSnow",
    "mapHumanCity",      "mapOrcCamp",      "mapArena",          "mapHumanCastle",
    "mapHumanForest",    "mapDwarfCastle"};

CreativeLevelData* Level() {
    return GameManager::Instance != nullptr ? GameManager::Instance->CreativeLevel : nullptr;
}

void SetShown(const engine::Ref<engine::Entity>& e, bool shown) {
    if (e) {
        e->SetActive(shown);
    }
}

void PlayClick() {
    if (AudioManager* audio = AudioManager::Instance) {
        audio->PlaySound(AudioManager::SoundUI::Sound::Click);
    }
}

// A level not yet set up for the editor (started straight into the editor).
bool NeedsReset(const CreativeLevelData& level) {
    // Both lists need exactly kDeckSlots entries, empty slots included; a team with few units
    // still passes.
    return level.PlayerUnits.size() != CreativeLevelData::kDeckSlots ||
           level.EnemySpawnConfiguration().size() != CreativeLevelData::kDeckSlots;
}

}  // namespace

void CreativeManagerUI::Awake() {
    // A second editor screen leaves the first as Instance and removes itself; the flag makes Start
    // do nothing should it still run.
    if (Instance != nullptr && Instance != this) {
        _isDuplicate = true;
        GetWorld().Destroy(this);
        return;
    }
    Instance = this;
    _dragManager = GetWorld().FindFirst<DragManager>(true);
    GameManager* game = GameManager::Instance;
    CreativeLevelData* level = Level();
    if (game == nullptr || level == nullptr) {
        return;
    }
    // From the main menu: a fresh level. Back from its battle or after an
    // import: the level as it was left.
    if (game->PreviousSceneIndex == GameManager::kMainMenuScene || NeedsReset(*level)) {
        level->ResetToDefault();
    }
    game->SelectCreativeLevel();
}

void CreativeManagerUI::Start() {
    if (_isDuplicate) {
        return;
    }
    // Hiding every map first means the result does not depend on which ones the scene had active.
    for (auto& map : _levelMaps) {
        SetShown(map, false);
    }
    SetShown(_blur, false);
    CreativeLevelData* level = Level();
    if (level == nullptr) {
        return;
    }
    const auto map = static_cast<std::size_t>(level->Map());
    if (map < _levelMaps.size()) {
        SetShown(_levelMaps[map], true);
    }
    ShowMapName();
    for (std::size_t i = 0; i < PlayerButtons.size(); ++i) {
        // Empty slots are skipped, so their buttons keep the look they have in the scene.
        if (i < level->PlayerUnits.size() && level->PlayerUnits[i] != nullptr && PlayerButtons[i]) {
            PlayerButtons[i]->SetUnit(level->PlayerUnits[i], true);
        }
    }
    const auto& enemy = level->EnemySpawnConfiguration();
    for (std::size_t j = 0; j < EnemyButtons.size(); ++j) {
        if (j < enemy.size() && enemy[j].UnitData() != nullptr && EnemyButtons[j]) {
            EnemyButtons[j]->SetUnit(enemy[j].UnitData(), false);
        }
    }
}

void CreativeManagerUI::Update() {
    const auto* input = GetWorld().GetService<engine::Input>();
    if (input == nullptr || !input->BackPressed()) {
        return;
    }
    // The back key first closes an open popup; with none open it asks about leaving.
    if (_currentPopup) {
        DisablePopup();
    } else {
        EnablePopup(_exitCreativePopup.Get());
    }
}

void CreativeManagerUI::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the real screen.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void CreativeManagerUI::EnablePopup(engine::Entity* popup) {
    if (popup == nullptr) {
        return;
    }
    // Another popup is closed before the new one opens, but reopening the current one does not
    // switch it off and on.
    if (_currentPopup && _currentPopup.Get() != popup) {
        _currentPopup->SetActive(false);
    }
    SetShown(_blur, true);
    _currentPopup = popup;
    popup->SetActive(true);
}

void CreativeManagerUI::DisablePopup() {
    SetShown(_blur, false);
    SetShown(_currentPopup, false);
    _currentPopup.Reset();
}

void CreativeManagerUI::SelectMapButtonClicked(int selectedMapIndex) {
    CreativeLevelData* level = Level();
    // The range is checked before the cast to LevelMap, and choosing the current map again does
    // nothing.
    if (level == nullptr || selectedMapIndex < 0 || selectedMapIndex >= LevelData::kLevelMapCount ||
        selectedMapIndex == static_cast<int>(level->Map())) {
        return;
    }
    const auto old = static_cast<std::size_t>(level->Map());
    if (old < _levelMaps.size()) {
        SetShown(_levelMaps[old], false);
    }
    level->SetMap(static_cast<LevelData::LevelMap>(selectedMapIndex));
    const auto now = static_cast<std::size_t>(selectedMapIndex);
    if (now < _levelMaps.size()) {
        SetShown(_levelMaps[now], true);
    }
    ShowMapName();
}

void CreativeManagerUI::StepMapClicked(int step) {
    if (const CreativeLevelData* level = Level()) {
        const int n = LevelData::kLevelMapCount;
        // The remainder of a negative number is negative in C++, hence the second step: with 10
        // maps, going back from map 0 gives -1 % 10 = -1, then (-1 + 10) % 10 = 9.
        SelectMapButtonClicked(((static_cast<int>(level->Map()) + step) % n + n) % n);
        PlayClick();
    }
}

void CreativeManagerUI::OpenSetupClicked() {
    PlayClick();
    EnablePopup(_setupPopup.Get());
}

void CreativeManagerUI::OpenSelectTeamClicked(bool isPlayer) {
    CreativeSelectTeamPopupUI* popup = SelectTeamPopupUI.Get();
    if (popup == nullptr) {
        return;
    }
    PlayClick();
    // The popup is told its side before it becomes active.
    popup->OpenPopup(isPlayer);
    EnablePopup(&popup->GetEntity());
}

void CreativeManagerUI::PlayClicked() {
    CreativeLevelData* level = Level();
    GameManager* game = GameManager::Instance;
    if (level == nullptr || game == nullptr) {
        return;
    }
    // A copy is edited and handed back through the setter below.
    auto enemy = level->EnemySpawnConfiguration();
    int n = 0;
    for (const auto& entry : enemy) {
        n += entry.UnitData() != nullptr ? 1 : 0;
    }
    for (auto& entry : enemy) {
        if (entry.UnitData() != nullptr) {
            // Each chosen enemy gets an equal whole-number share: three units get 100 / 3 = 33
            // each, 99 in total. With no units n is 0, but then no entry reaches this division.
            entry = LevelData::UnitSpawnConfiguration(entry.UnitData(), level->EnemyLevel, 100 / n,
                                                      1.0f);
        }
    }
    level->SetEnemySpawnConfiguration(std::move(enemy));
    int m = 0;
    for (const UnitData* unit : level->PlayerUnits) {
        m += unit != nullptr ? 1 : 0;
    }
    // Both teams need at least one unit; otherwise a toast explains and the editor stays open.
    if (n == 0 || m == 0) {
        ShowToast("GeneralPopups", "toastNoUnitsSelected");
        return;
    }
    // Has to come before the scene change, while the decorations are still on the field to be
    // copied.
    StoreItems();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance) {
        analytics->LevelStartedEvent("Creative", false);
    }
    PlayClick();
    game->SelectCreativeLevel();
    game->LoadScene(GameManager::kBattleScene);
}

void CreativeManagerUI::ExitCreativeClicked() {
    if (GameManager* game = GameManager::Instance) {
        game->LoadScene(GameManager::kMainMenuScene);
    }
}

void CreativeManagerUI::BackClicked() {
    PlayClick();
    EnablePopup(_exitCreativePopup.Get());
}

void CreativeManagerUI::ShareClicked() {
    const std::string code = CurrentShareCode();
    // CurrentShareCode returns an empty string on failure, so neither the popup nor the clipboard
    // is touched.
    if (code.empty()) {
        return;
    }
    PlayClick();
    if (engine::ui::Text* text = _shareCodeText.Get()) {
        text->SetText(code);
    }
    if (auto* device = GetWorld().GetService<engine::Device>()) {
        device->SetClipboardText(code);
    }
    EnablePopup(_sharePopup.Get());
}

void CreativeManagerUI::ImportClicked() {
    PlayClick();
    if (engine::ui::InputField* field = _importInputField.Get()) {
        // Clears the code left from an earlier import.
        field->SetText("");
    }
    EnablePopup(_importPopup.Get());
}

void CreativeManagerUI::PasteClicked() {
    auto* device = GetWorld().GetService<engine::Device>();
    if (engine::ui::InputField* field = _importInputField.Get(); field != nullptr && device) {
        field->SetText(device->ClipboardText());
    }
}

void CreativeManagerUI::ImportConfirmClicked() {
    if (const engine::ui::InputField* field = _importInputField.Get()) {
        ImportCode(field->GetText());
    }
}

bool CreativeManagerUI::ImportCode(const std::string& code) {
    CreativeLevelData* level = Level();
    GameManager* game = GameManager::Instance;
    if (level == nullptr || game == nullptr) {
        return false;
    }
    // The codec depends on the factions and the number of decoration kinds; CurrentShareCode
    // builds its own from the same two values, so keep them alike.
    const CreativeShareCode codec(game->Factions, static_cast<int>(level->CreativeItemDB().size()));
    const CreativeShareCode::ReadResult read = codec.Read(code);
    // The code is decoded into a separate result, so a refusal returns before the live level has
    // changed.
    if (!read.Ok()) {
        engine::Log().info("Creative: code refused: {}", read.reason);
        ShowToast("Creative", read.error == CreativeShareCode::Error::NewerVersion
                                  ? "codeNewerVersion"
                                  : "codeInvalid");
        return false;
    }
    // The scene load that follows keeps this level as long as Awake finds full slot lists and the
    // previous scene was not the main menu.
    CreativeShareCode::Apply(read.level, *level);
    // The editor is built afresh on the loaded level.
    game->LoadScene(GameManager::kCreativeScene);
    return true;
}

std::string CreativeManagerUI::CurrentShareCode() {
    CreativeLevelData* level = Level();
    const GameManager* game = GameManager::Instance;
    if (level == nullptr || game == nullptr) {
        return {};
    }
    // Brings the level's decoration list up to date, since Capture reads the level and not the
    // field.
    StoreItems();
    const CreativeShareCode codec(game->Factions, static_cast<int>(level->CreativeItemDB().size()));
    std::string problem;
    std::string code = codec.Make(codec.Capture(*level), problem);
    if (code.empty()) {
        engine::Log().error("Creative: the level has no code: {}", problem);
    }
    return code;
}

void CreativeManagerUI::StoreItems() {
    CreativeLevelData* level = Level();
    DragManager* drag = _dragManager.Get();
    // Without a DragManager the stored decorations are kept rather than cleared.
    if (level == nullptr || drag == nullptr) {
        return;
    }
    const CreativeItem* pending = drag->PendingItem();
    // The list is rebuilt from scratch, so playing or sharing repeatedly adds no duplicates.
    level->PlacedCreativeItems.clear();
    for (const CreativeItem* item : drag->Items()) {
        if (item == pending) {
            continue;
        }
        // Only x and y are stored; depth is dropped.
        const engine::Vec3 p = item->GetTransform().Position();
        level->PlacedCreativeItems.emplace_back(item->ID, engine::Vec2{p.x, p.y});
    }
}

void CreativeManagerUI::ShowToast(const std::string& table, const std::string& entry) {
    ToastUI* toast = _toastNoUnitsSelected.Get();
    const auto* localization = GetWorld().GetService<engine::Localization>();
    if (toast == nullptr) {
        return;
    }
    // Without a localization service the entry's key is shown as it is.
    toast->Show(localization != nullptr ? localization->GetString(table, entry) : entry);
}

void CreativeManagerUI::ShowMapName() {
    const CreativeLevelData* level = Level();
    auto* localization = GetWorld().GetService<engine::Localization>();
    // The callback below captures this local reference instead of the component, and tests it each
    // time the text arrives.
    engine::Ref<engine::ui::Text> text = _mapNameText;
    if (level == nullptr || localization == nullptr || !text) {
        return;
    }
    const auto map = static_cast<std::size_t>(level->Map());
    if (map >= kMapEntries.size()) {
        return;
    }
    // Keeping the binding in _mapName replaces the one for the previous map, so the label follows
    // one name at a time.
    _mapName = engine::LocalizedString("Creative", std::string(kMapEntries[map]))
                   .Bind(*localization, [text](const std::string& value) {
                       if (engine::ui::Text* t = text.Get()) {
                           t->SetText(value);
                       }
                   });
}
