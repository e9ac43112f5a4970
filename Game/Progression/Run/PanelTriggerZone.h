#pragma once
// PanelTriggerZone: a trigger in front of a panel in the world (the hub's
// board, say). The player walking in opens the zone's panel and hides the
// HUD; walking out hides the panel and brings the HUD back. Colliders
// without the player tag are ignored, and so is a second enter while open.
// ZonePanelScript: the script on that panel, which learns the zone that
// opened it (so the panel's own close can reach the zone).

#include "Game/World/Attractor.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Collider;
}

namespace Game
{
class PanelTriggerZone;

class ZonePanelScript : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ZonePanelScript, NuvraEngine::ScriptBehaviour)
public:
    PanelTriggerZone* get_Zone() { return zone; }
    void set_Zone(PanelTriggerZone* value) { zone = value; }

    PanelTriggerZone* zone;
};

class PanelTriggerZone : public Attractor
{
    VORPEX_CLASS(PanelTriggerZone, Game::Attractor)
public:
    static constexpr const char* kPanelName = "Board";
    static constexpr float kReopenSeconds = 2.0f;

    void OnTriggerEnter(NuvraEngine::Collider* other);
    void OnTriggerExit(NuvraEngine::Collider* other);
    // Hides the panel, leaving the HUD hidden (the panel's own close).
    void Close();
    void Disable() { disabled = true; }
    // After 2 s: `value` becomes the open state, the HUD hidden when true.
    Nuvra::Vorpex::ManagedEnumerator SetOpenLater(bool value);

    bool open;
    bool disabled;

private:
    static bool IsPlayer(NuvraEngine::Collider* other);
};
} // namespace Game
