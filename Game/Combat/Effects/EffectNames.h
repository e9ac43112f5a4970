#pragma once
// The fixed names and name suffixes of the effects that come with another
// one (icons, visuals) or that several systems find by name. A creator and
// whatever ends or looks the effect up by name use the same text.

#include "Platform/Vorpex/ManagedString.h"

#include <string>

namespace Game::EffectNames
{
// The companion's name: the owner's name followed by the (ASCII) suffix.
inline System::String* WithSuffix(const System::String* name, const char* suffix)
{
    std::u16string text;
    if (name != nullptr)
        text.assign(name->GetChars(), static_cast<size_t>(name->GetLength()));
    for (const char* at = suffix; *at != 0; ++at)
        text.push_back(static_cast<char16_t>(*at));
    return Nuvra::Vorpex::NewStringFromUtf16(text.data(), text.size());
}

inline constexpr const char* kStunIconSuffix = "_StunIcon";
inline constexpr const char* kIncapacitateIconSuffix = "_IncapacitateIcon";
inline constexpr const char* kSlowVisualSuffix = "_SlowVisual";
inline constexpr const char* kSlowIconSuffix = "_SlowIcon";
inline constexpr const char* kDamageBonusIconSuffix = "_DamageBonusIcon";
inline constexpr const char* kLinkVisual = "DamageLinkVisual";
inline constexpr const char* kDetonationBurn = "DetonationBurn";
inline constexpr const char* kDetonationBurnVisual = "DetonationBurnVisual";
inline constexpr const char* kDetonationStun = "DetonationStun";
inline constexpr const char* kDetonationStunIcon = "DetonationStunIcon";
inline constexpr const char* kStaggerIcon = "StaggerIcon";
inline constexpr const char* kMarkedTarget = "MarkedTarget";

// The animator bool the stun effect raises (the incapacitate effect uses
// the one every enemy collects, Names::kIncapacitatedBool).
inline constexpr const char* kStunAnimatorBool = "Stunned";

// Sounds of the audio manager's table the effects play.
inline constexpr const char* kMarkingSound = "targetMarked";
inline constexpr const char* kDetonationSound = "detonation";

// The statistic a marking raises.
inline constexpr const char* kMarkedTargetStat = "markedTargets";
} // namespace Game::EffectNames
