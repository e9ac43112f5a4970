/*
 * Stores the two control positions as four floats in the player preferences and reads them back as
 * one unit. Loading gathers whichever keys exist, and ReadStoredPlacement accepts them only as a
 * complete, finite set. Both directions walk the same key table, so its order fixes which number
 * is which coordinate.
 */
#include "Game/Player/Input/TouchControlPlacement.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::PlayerPrefs;
using NuvraEngine::Vector2;

namespace
{
// The order is primary x, primary y, secondary x, secondary y; the value arrays in loading and
// saving must match it.
const char* const kKeys[4] = {ControlPlacementKeys::kPrimaryX, ControlPlacementKeys::kPrimaryY,
                              ControlPlacementKeys::kSecondaryX, ControlPlacementKeys::kSecondaryY};
} // namespace

std::optional<StoredPlacement> ReadStoredPlacement(const std::optional<float> (&values)[4])
{
    for (const std::optional<float>& value : values)
        if (!value.has_value() || !std::isfinite(*value))
            return std::nullopt;
    return StoredPlacement{Vector2(*values[0], *values[1]), Vector2(*values[2], *values[3])};
}

std::optional<StoredPlacement> LoadStoredPlacement()
{
    std::optional<float> values[4];
    int32_t present = 0;
    for (int32_t index = 0; index < 4; ++index)
    {
        System::String* key = NewString(kKeys[index]);
        // A missing key leaves its slot empty, so the 0.0f default below is not mistaken for a
        // stored coordinate.
        if (!PlayerPrefs::HasKey(key))
            continue;
        values[index] = PlayerPrefs::GetFloat(key, 0.0f);
        ++present;
    }
    // No keys at all is the normal state before a first save, so it returns without the warning
    // that a partial set gets.
    if (present == 0)
        return std::nullopt;
    std::optional<StoredPlacement> placement = ReadStoredPlacement(values);
    if (!placement.has_value())
        NuvraEngine::Debug::LogWarning(
            NewString("The stored touch control placement is incomplete or not a number; the controls keep their homes"));
    return placement;
}

void SaveStoredPlacement(const StoredPlacement& placement)
{
    const float values[4] = {placement.m_Primary.x, placement.m_Primary.y, placement.m_Secondary.x,
                             placement.m_Secondary.y};
    for (int32_t index = 0; index < 4; ++index)
        PlayerPrefs::SetFloat(NewString(kKeys[index]), values[index]);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TouchControlPlacement, "Game", "TouchControlPlacement", NuvraEngine::kGameScriptImageName, kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(primaryPosition, kFieldPublic)
    VORPEX_FIELD(secondaryPosition, kFieldPublic)
    VORPEX_FIELD(primaryValue, kFieldPublic)
    VORPEX_FIELD(secondaryValue, kFieldPublic)
VORPEX_END_CLASS()
