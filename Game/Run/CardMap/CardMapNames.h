#pragma once
// The map's texts by role: the broadcast its intro receives, the error
// lines around an index no card has, the sounds it plays, the extra-card
// upgrade it asks for, the tween completion message and the name of its
// delayed message hide.

namespace Game::CardMapNames
{
inline constexpr const char* kIntroMessage = "OnMapOpened";
// To the HUD's drawer as the map opens, and to the HUD once it is dealt.
inline constexpr const char* kHudDrawerOpeningMessage = "OnMapOpening";
inline constexpr const char* kHudDealtMessage = "OnMapDealt";
// The deal's log line: "<prefix>12 cards dealt, 3 in the extra row".
inline constexpr const char* kDealtLogPrefix = "Room-card map: ";
// "<before><index><after>".
inline constexpr const char* kNoCardBefore = "Room-card map: no card has index ";
inline constexpr const char* kNoCardRefreshed = "; nothing refreshed";
inline constexpr const char* kNoCardDealt = "; its record is no board position and gets no card";
inline constexpr const char* kUnknownKindWarning = "Room-card map: no extra card of kind ";
inline constexpr const char* kRevealSound = "RevealSound";
inline constexpr const char* kCardAddedSound = "CardAddedSound";
inline constexpr const char* kExtraCardUpgrade = "ExtraRowCard";
inline constexpr const char* kSlideDoneMessage = "OnSlideDone";
inline constexpr const char* kHideMessageMethod = "HideMessageLater";
} // namespace Game::CardMapNames
