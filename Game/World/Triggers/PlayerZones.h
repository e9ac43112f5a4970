#pragma once
// Level-design zones that react to the player walking in or out: a camera
// offset while inside, the control mode of the zone, a popup's flag, the
// objects of the side the player stands on, the portal's step trigger and
// a trigger that clears objects (or the player's motion) on entry. Every
// handler looks only at colliders tagged as the player.
//
//   zone->offsetX = 2.0f;   // the camera leans 2 to the right inside it

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Collider;
class GameObject;
} // namespace NuvraEngine

namespace Game
{
class FlagPopup;
class GameCamera;
class LevelPortal;
class PlayerCharacter;

// Whether the other collider of a trigger is the player's (by its tag).
bool IsPlayerCollider(NuvraEngine::Collider* other);

class CameraOffsetZone : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CameraOffsetZone, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void OnTriggerExit(NuvraEngine::Collider* other);

    float offsetX;
    float offsetZ;
    GameCamera* gameCamera;
};

// Inside the zone both control modes are the zone's; leaving puts back
// the two values this zone saw at its own start.
class ControlModeZone : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ControlModeZone, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void OnTriggerExit(NuvraEngine::Collider* other);

    int32_t zoneMode;
    int32_t savedMode1;
    int32_t savedMode2;

private:
    void Apply(int32_t mode1, int32_t mode2);
};

class PopupFlagZone : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PopupFlagZone, NuvraEngine::ScriptBehaviour)
public:
    void OnTriggerEnter(NuvraEngine::Collider* other);

    FlagPopup* popup;
};

// Shows one list of objects while the player is left of it and the other
// while it is right of it (level counts as right).
class PlayerSideToggle : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PlayerSideToggle, NuvraEngine::ScriptBehaviour)
public:
    using ObjectArray = System::ArrayOf<NuvraEngine::GameObject*>;

    void ManagedConstructor() override;
    void Start();
    void Update();
    void SetSide(bool right);

    bool trackPlayer;
    ObjectArray* objectsWhenLeft;
    ObjectArray* objectsWhenRight;
    bool rightSide;
    PlayerCharacter* player;
};

// Names the component of its parent that its trigger belongs to.
class ParentTriggerLink : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ParentTriggerLink, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Start();

    NuvraEngine::Component* owner;
    System::String* playerTag;
};

// Opens the portal once, closing the current step's popup when asked.
class PortalStepTrigger : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PortalStepTrigger, NuvraEngine::ScriptBehaviour)
public:
    void OnTriggerEnter(NuvraEngine::Collider* other);

    bool closeStepPopup;
    LevelPortal* portal;
    bool used;
};

// Destroys its objects on the player's first entry; with resetPlayerMotion
// it stops the player instead, on every entry.
class ClearOnEnterTrigger : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ClearOnEnterTrigger, NuvraEngine::ScriptBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<NuvraEngine::GameObject*>;

    void ManagedConstructor() override;
    void OnTriggerEnter(NuvraEngine::Collider* other);

    ObjectList* objectsToClear;
    bool resetPlayerMotion;
    bool used;
};
} // namespace Game
