#pragma once
// PresentationAnimationRelay: the small behaviour that animation events of
// presentation prefabs call by name (no callers in code): show or hide one
// object, freeze the animator on a fixed state, set a fixed animator flag
// and play a fixed sound.

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Animator;
class GameObject;
} // namespace NuvraEngine

namespace Game
{
class PresentationAnimationRelay : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PresentationAnimationRelay, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kFrozenState = "Frozen";
    static constexpr const char* kFlagParameter = "Reached";
    static constexpr const char* kSound = "presentationCue";

    void ShowObject();
    void HideObject();
    void FreezeOnState();
    void SetFlag();
    void PlaySound();

    NuvraEngine::Animator* animator;
    NuvraEngine::GameObject* target;
};
} // namespace Game
