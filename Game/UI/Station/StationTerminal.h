#pragma once
// StationTerminal: the station room's machine. The player walking into its
// trigger opens the upgrade-station panel by its name and enters it with a
// visit of the terminal's kind; the room keeps the visit, so a second
// approach in the same room finds it used.
//
//   terminal->kind = 6;   // all three sections

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Collider;
}

namespace Game
{
class StationVisit;

class StationTerminal : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(StationTerminal, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void OnTriggerEnter(NuvraEngine::Collider* other);
    // Opens the station with this terminal's visit (the trigger's action).
    void Use();

    // Serialized.
    int32_t kind;
    // Run time.
    StationVisit* visit;
};
} // namespace Game
