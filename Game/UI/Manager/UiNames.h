#pragma once
// The UI manager's object names: a panel's object and its companion's from
// the panel's name, and the comparisons of managed names with the fixed
// names of the game's data.

#include "Game/Core/GameNames.h"
#include "Game/Core/Support/TextEquality.h"
#include "Platform/Vorpex/ManagedString.h"

#include <cstring>
#include <string>

namespace Game
{
namespace UiNames
{
// The pointer tooltip's panel (prefab "Panel_Tooltip").
inline constexpr const char* kTooltipPanel = "Tooltip";
} // namespace UiNames

inline std::string UiText(System::String* text)
{
    return text == nullptr ? std::string() : std::string(Nuvra::Vorpex::StringToUtf8(text).c_str());
}

inline bool UiNameIs(System::String* name, const char* fixed)
{
    return name != nullptr && UiText(name) == fixed;
}

inline System::String* PanelObjectName(System::String* name)
{
    return Nuvra::Vorpex::NewString((std::string(Names::kPanelPrefix) + UiText(name)).c_str());
}

inline System::String* CompanionObjectName(System::String* name)
{
    return Nuvra::Vorpex::NewString((UiText(name) + Names::kCompanionSuffix).c_str());
}
} // namespace Game
