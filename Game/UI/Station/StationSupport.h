#pragma once
// What the station's classes read of the run: the player, the upgrade
// collection of an offer kind, the selected character and the fixed names
// of the station's panels, sounds, messages and statistics.

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "ScriptingAPI/Obj.h"

#include <cstdint>

namespace Game::StationSupport
{
// The panel the UI manager opens by name, the screens around it, the rig's
// object name and the fixed texts of the station.
inline constexpr const char* kStationPanel = "UpgradeStation";
inline constexpr const char* kReplacedPanel = "Hud";
inline constexpr const char* kModelTablePanel = "Hud";
inline constexpr const char* kMenuReturnPanel = "MainMenu";
inline constexpr const char* kFollowUpPanel = "Hud";
inline constexpr const char* kRunPanel = "Hud";
inline constexpr const char* kRigObjectName = "Station Display Rig";
inline constexpr const char* kMusicParameter = "StationSection";
inline constexpr int32_t kStationMusicTrack = 6;
inline constexpr const char* kRewardMessage = "MarkRewardShown";
inline constexpr const char* kTeaserMessage = "ShowTeaser";
inline constexpr const char* kReactivateMessage = "OnStationReactivated";
inline constexpr const char* kAnimatorOpenParameter = "Open";
// The section and machine messages sent to the parts' targets.
inline constexpr const char* kCloseMessage = "OnStationClose";
inline constexpr const char* kOpenMessageA = "OnStationOpenA";
inline constexpr const char* kOpenMessageB = "OnStationOpenB";
// A section frame's play-tween plays the section's offer panel in on the
// first message (its click); its end hands the purchase lock back (the
// station's ClearPurchaseBusy). The
// second message reaches the station itself and ends the machine's busy
// state.
inline constexpr const char* kSectionMessageA = "OnClick";
inline constexpr const char* kSectionMessageB = "ClearBusy";
// Sounds of the game's sound table.
inline constexpr const char* kSectionOpenSound = "StationSectionOpen";
inline constexpr const char* kOpeningSound = "StationOpening2";
inline constexpr const char* kIntroSound = "StationIntro";
inline constexpr const char* kPurchaseSound = "StationPurchase";
inline constexpr const char* kRefusedSound = "StationRefused";
inline constexpr const char* kLeaveSound = "StationLeave";
inline constexpr const char* kExitSound = "StationExit";
inline constexpr const char* kMachineCloseSound = "StationMachineClose";
inline constexpr const char* kCloseSound = "StationClose";
inline constexpr const char* kConfirmSound = "UiConfirm";
inline constexpr const char* kUiRefusedSound = "UiRefused";
// The leveled-upgrade display's sounds, events of the same table: its
// opening (and the two more an opening with an upgrade plays), a step's
// click and the equip sound of each level.
inline constexpr const char* kDisplayOpenSound = "StationSectionOpen";
inline constexpr const char* kDisplayUpgradeSound = "StationIntro";
inline constexpr const char* kDisplayUpgradeSound2 = "StationOpening2";
inline constexpr const char* kDisplayStepSound = "UiConfirm";
inline constexpr const char* kDisplayLevelSounds[] = {"StationPurchase", "StationOpening2", "StationIntro"};
// The music parameter value of the open display.
inline constexpr int32_t kDisplayMusicValue = 4;
// Statistics of a purchase.
inline constexpr const char* kPurchaseStat = "stationPurchases";
inline constexpr const char* kPurchaseStat2 = "stationPurchasesAll";
inline constexpr const char* kHeartsSpentStat = "stationHeartsSpent";
inline constexpr const char* kHeartsLastPriceStat = "stationHeartsLastPrice";
inline constexpr const char* kHeartPurchaseStat = "stationHeartPurchases";
inline constexpr const char* kCoinPurchaseStat = "stationCoinPurchases";
inline constexpr const char* kUpgradeStatPrefix = "stationBought_";
inline constexpr int32_t kSpecialCharacter = 3;
// Resource kinds: hearts (character 3 pays with them) and coins.
inline constexpr int32_t kHearts = 1;
inline constexpr int32_t kCoins = 3;

inline PlayerCharacter* Player()
{
    return CurrentPlayerOrNone();
}

inline bool IsSpecialCharacter()
{
    return SelectedCharacterKind() == kSpecialCharacter;
}

// The player's collection of an offer kind: kind 2 the player's own tuning
// record, kinds 3 and 4 the upgrade manager's; other kinds none.
inline UpgradeCollection* CollectionOfKind(int32_t kind)
{
    if (kind == 2)
        if (PlayerCharacter* player = Player(); player != nullptr && player->GetCharacterTuning() != nullptr)
            return player->GetCharacterTuning();
    if (kind != 2 && kind != 3 && kind != 4)
        return nullptr;
    UpgradeManager* manager = UpgradeManager::get_Instance();
    return NuvraEngine::Obj<UpgradeManager>(manager) ? manager->GetCollection(kind) : nullptr;
}
} // namespace Game::StationSupport
