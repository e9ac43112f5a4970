#pragma once
// The tutorial level's small scene components: contact triggers that react
// when the player enters them, the button handler that closes the resource
// hint, the per-step visibility list the controller applies and an empty
// tag. Every trigger compares the other collider's tag with the player's.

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
// Activates Target on every entry.
class ActivateOnPlayerEnter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ActivateOnPlayerEnter, NuvraEngine::ScriptBehaviour)
public:
    void OnTriggerEnter(NuvraEngine::Collider* other);
    NuvraEngine::GameObject* Target;
};

// Plays the popup music once.
class PopupMusicTrigger : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PopupMusicTrigger, NuvraEngine::ScriptBehaviour)
public:
    void OnTriggerEnter(NuvraEngine::Collider* other);
    int32_t MusicValue;
    bool Fired;
};

// Advances the tutorial once, hiding an object.
class AdvanceStepTrigger : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AdvanceStepTrigger, NuvraEngine::ScriptBehaviour)
public:
    void OnTriggerEnter(NuvraEngine::Collider* other);
    NuvraEngine::GameObject* HideOnFire;
    bool Fired;
};

// Clears the named on-screen controls' highlights and the second hint once.
class HighlightClearTrigger : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(HighlightClearTrigger, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kFirstControl = "MoveStick";
    static constexpr const char* kSecondControl = "AimStick";
    void OnTriggerEnter(NuvraEngine::Collider* other);
    bool ClearFirstControl;
    bool ClearSecondControl;
    bool HideHintElement;
    bool Fired;
};

// Advances the tutorial once; Fired is set before the advance, so a contact
// the advance itself causes cannot advance twice.
class AdvanceStepZone : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AdvanceStepZone, NuvraEngine::ScriptBehaviour)
public:
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void OnTriggerStay(NuvraEngine::Collider*) {}
    void OnTriggerExit(NuvraEngine::Collider*) {}
    bool Fired;
};

class ResourceHintCloser : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ResourceHintCloser, NuvraEngine::ScriptBehaviour)
public:
    void CloseHint();
};

// Whether the object is active at each step (entry step - 1).
class StepVisibility : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(StepVisibility, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    // The list made when missing and filled with true up to six entries;
    // never shortened.
    void EnsureEntries();
    void Reset() { EnsureEntries(); }
    void OnValidate() {}
    System::Collections::Generic::List<bool>* Visible;
};

// The tutorial level's start panel: its confirm (its button, or Return
// whatever holds the selection) lets the start sequence go on.
class TutorialStartPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TutorialStartPanel, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kConfirmKey = 13;
    void Update();
    void Confirm();
};

// The panel after a death in the tutorial: its confirm closes it and
// restarts the current step at the respawn point.
class TutorialRetryPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TutorialRetryPanel, NuvraEngine::ScriptBehaviour)
public:
    void Retry();
};

class TutorialTag : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TutorialTag, NuvraEngine::ScriptBehaviour)
};
} // namespace Game
