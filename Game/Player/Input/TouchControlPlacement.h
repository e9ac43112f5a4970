#pragma once
// Where the two on-screen control sets sit, in centred reference units, as
// the touch-control settings last placed them; kept in the player
// preferences so that the next start finds them again.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>
#include <optional>

namespace Game
{
class TouchControlPlacement : public System::Object
{
    VORPEX_CLASS(TouchControlPlacement, System::Object)
public:
    NuvraEngine::Vector2 primaryPosition;
    NuvraEngine::Vector2 secondaryPosition;
    // Carried for the settings screen; nothing in the input layer reads them.
    int32_t primaryValue;
    int32_t secondaryValue;
};

// The placement's four numbers in the player preferences.
namespace ControlPlacementKeys
{
constexpr const char* kPrimaryX = "TouchControls.PrimaryX";
constexpr const char* kPrimaryY = "TouchControls.PrimaryY";
constexpr const char* kSecondaryX = "TouchControls.SecondaryX";
constexpr const char* kSecondaryY = "TouchControls.SecondaryY";
} // namespace ControlPlacementKeys

struct StoredPlacement
{
    NuvraEngine::Vector2 m_Primary;
    NuvraEngine::Vector2 m_Secondary;
};

// What the stored numbers give: nothing when none or only some are there,
// or when one is not a finite number (the preferences are outside data).
std::optional<StoredPlacement> ReadStoredPlacement(const std::optional<float> (&values)[4]);

// The stored placement from the player preferences, the problem logged.
std::optional<StoredPlacement> LoadStoredPlacement();
void SaveStoredPlacement(const StoredPlacement& placement);
} // namespace Game
