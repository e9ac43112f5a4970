#pragma once
// The action bar's fixed texts by role: its object's name, the slot
// prefab, the localisation keys of the titles, suffixes, count formats and
// messages, the two confirmation panels and their buttons, the pad action,
// the sounds and the statistics.

#include <cstdint>

namespace Game::ActionBarNames
{
inline constexpr const char* kBarObject = "Action Bar";
inline constexpr const char* kSlotPrefab = "ActionSlot";
// "action_Title<kind>".
inline constexpr const char* kTitlePrefix = "action_Title";
inline constexpr const char* kActiveSuffix = "action_ActiveSuffix";
inline constexpr const char* kUnavailableSuffix = "action_UnavailableSuffix";
// Composite formats with the count as {0}.
inline constexpr const char* kFirstFormat = "action_CountFirst";
inline constexpr const char* kSecondFormat = "action_CountSecond";
inline constexpr const char* kTransmuteMessage = "action_TransmuteMessage";
inline constexpr const char* kVariantMessage = "action_VariantMessage";
inline constexpr const char* kDisableMessage = "action_DisableMessage";
inline constexpr const char* kRevealAllQuestion = "action_RevealAllQuestion";
inline constexpr const char* kFirstPanel = "Panel_RevealCurrentConfirm";
inline constexpr const char* kSecondPanel = "Panel_RevealAllConfirm";
inline constexpr const char* kConfirmButton = "ConfirmButton";
inline constexpr const char* kCancelButton = "CancelButton";
inline constexpr const char* kPanelText = "QuestionLabel";
inline constexpr const char* kPadAction = "CardAction";
inline constexpr const char* kCardAddedSound = "CardAddedSound";
inline constexpr const char* kDeniedSound = "ActionDeniedSound";
inline constexpr const char* kStartSound = "ActionStartSound";
inline constexpr const char* kCancelSound = "ActionCancelSound";
inline constexpr const char* kConfirmSound = "ActionConfirmSound";
inline constexpr const char* kTransmuteSound = "TransmuteSound";
inline constexpr const char* kCardDisableSound = "CardDisableSound";
inline constexpr const char* kCardSwapSound = "CardSwapSound";
inline constexpr const char* kBoostSound = "BoostSound";
inline constexpr const char* kRevealSound = "RevealSound";
// "action_Used<kind>" per kind 0, 2, 3, 5 and the total.
inline constexpr const char* kUsedStatPrefix = "action_Used";
inline constexpr const char* kUsedTotalStat = "action_UsedTotal";
inline constexpr const char* kUnknownKind = "Action bar: no action of kind ";
inline constexpr const char* kNoFreePosition = "; all five slot positions are taken, no slot made";
} // namespace Game::ActionBarNames
