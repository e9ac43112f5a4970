#pragma once
// LevelVisual: a visual that shows the look of an upgrade's current level
// (one of three objects) and can pop: its pop animation plays, an effect
// bursts at its anchor and the object goes a moment later.

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Animator;
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class LevelVisual : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LevelVisual, NuvraEngine::ScriptBehaviour)
public:
    // The upgrade entry whose level the visual follows, and its pop state.
    static constexpr const char* kUpgradeEntry = "TurretTotem";
    static constexpr const char* kPopState = "Pop";
    static constexpr float kPopEffectLifetime = 3.0f;

    void ManagedConstructor() override;
    void Start();
    // Shows the objects of that level; 0 or an unknown level shows none.
    void ShowLevel(int32_t level);
    void Pop();

    NuvraEngine::GameObject* popEffect;
    NuvraEngine::Transform* popEffectAnchor;
    NuvraEngine::Animator* animator;
    NuvraEngine::GameObject* visualLevel1;
    NuvraEngine::GameObject* visualLevel2;
    NuvraEngine::GameObject* visualLevel3;
    float popDelay;
};
} // namespace Game
