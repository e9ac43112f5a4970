#pragma once
// Small records shared across the game core and the player: the display
// request a hint panel shows, two plain value pairs passed unchanged to and
// from native code, and the key of a pooled prefab.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
// What a targeting hint panel shows: one of its texts, its label style and
// the optional tweens of the label.
class HintDisplay : public System::Object
{
    VORPEX_CLASS(HintDisplay, System::Object)
public:
    void ManagedConstructor() override;

    int32_t textIndex;
    int32_t fontSize;
    NuvraEngine::Color textColour;
    bool tweenPosition;
    bool tweenRotation;
    bool tweenScale;
    NuvraEngine::Vector3 positionTo;
    NuvraEngine::Vector3 rotationTo;
    NuvraEngine::Vector3 scaleTo;
    int32_t positionStyle;
    int32_t rotationStyle;
    int32_t scaleStyle;
    float tweenTime;
    bool startTimedStepA;
    bool startTimedStepB;
    float timedValue;
    System::Object* timedTarget;
};

struct FloatPair
{
    VORPEX_VALUE_TYPE(FloatPair)
    float x;
    float y;
    System::String* ToString() const;
};
static_assert(sizeof(FloatPair) == 8, "passed to native code as eight plain bytes");

struct IntPair
{
    VORPEX_VALUE_TYPE(IntPair)
    int32_t x;
    int32_t y;
    System::String* ToString() const;
};
static_assert(sizeof(IntPair) == 8, "passed to native code as eight plain bytes");

// One key per registered prefab of the effect spawner's pool.
class PrefabPoolKey : public System::Object
{
    VORPEX_CLASS(PrefabPoolKey, System::Object)
public:
    NuvraEngine::GameObject* prefab;
};
} // namespace Game
