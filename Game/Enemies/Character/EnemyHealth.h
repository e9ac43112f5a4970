#pragma once
// EnemyHealth: an enemy's health and shield by difficulty index, their
// current values and bars, and the armour shown with the shield bar.

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace System
{
class String;
}

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class GaugeBar;

class EnemyHealth : public System::Object
{
    VORPEX_CLASS(EnemyHealth, System::Object)
public:
    void ManagedConstructor() override;

    // The heaven-or-hell mark: set before the bars are set up, every health
    // value and table entry becomes 1.
    bool get_OneHit() { return oneHit; }
    void set_OneHit(bool value) { oneHit = value; }
    // The hide-health-bar mark: the bars stay hidden whenever they would show.
    bool get_BarsHidden() { return barsHidden; }
    void set_BarsHidden(bool value) { barsHidden = value; }
    bool get_Marked() { return marked; }
    void set_Marked(bool value) { marked = value; }
    float get_LastHitTime() { return lastHitTime; }
    void set_LastHitTime(float value) { lastHitTime = value; }

    System::Collections::Generic::List<float>* healthByDifficulty;
    float current;
    GaugeBar* bar;
    bool hasShield;
    System::Collections::Generic::List<float>* shieldByDifficulty;
    float shield;
    GaugeBar* shieldBar;
    bool hasExtraBars;
    System::Collections::Generic::List<NuvraEngine::GameObject*>* extraBars;
    bool shieldAnimates;
    System::String* shieldAnimatorBool;
    NuvraEngine::GameObject* barAnchor;
    NuvraEngine::Vector3 barOffset;
    NuvraEngine::Vector3 shieldBarOffset;
    bool oneHit;
    bool barsHidden;
    bool marked;
    float lastHitTime;
};
} // namespace Game
