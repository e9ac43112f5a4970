#pragma once
// CharacterTrackSlot: one of the reward track's slots. A slot is either
// reached (lit in its reached colour) or waiting; the reveal lights a
// waiting slot once. A bonus slot's icon name ends with the bonus suffix
// in both states.

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>
#include <string>

namespace Kite
{
class KiteSprite;
}

namespace Game
{
class CharacterTrackSlot : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CharacterTrackSlot, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kBonusSuffix = "_bonus";
    void ManagedConstructor() override;
    // Shows the slot in its state at once.
    void SetReached(bool value);
    // Lights a waiting slot; false (nothing changes) when already reached.
    bool Reveal();
    // The icon name of the slot's state: "Slot" + "Reached"/"Waiting", with
    // the bonus suffix on a bonus slot.
    std::string IconName() const;

    // Serialized.
    Kite::KiteSprite* icon;
    bool bonus;
    NuvraEngine::Color reachedColour;
    NuvraEngine::Color waitingColour;
    // State.
    bool reached;

private:
    void Apply();
};
} // namespace Game
