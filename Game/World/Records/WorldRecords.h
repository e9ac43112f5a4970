#pragma once
// The world's small data records: their only code is their construction.
// They sit in a namespace of their own because the level builder's parsed
// text line is also a Game::LevelLine in native code; the managed names
// ("Game.LevelLine" and the others) are the records'.
//
//   Records::LevelLine* line = Records::LevelLine::MakeFallback();   // 5.75 s

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/ScriptableObject.h"

#include <cstdint>

namespace NuvraEngine
{
class Material;
}

namespace Game::Records
{
// One line of a character's per-level line list.
class LevelLine : public System::Object
{
    VORPEX_CLASS(LevelLine, System::Object)
public:
    static constexpr float kDefaultDuration = 3.0f;
    static constexpr float kFallbackDuration = 5.75f;
    static constexpr const char* kFallbackText = "...";

    void ManagedConstructor() override;
    // The line used when a level has no list of its own.
    static LevelLine* MakeFallback();

    System::String* text;
    float duration;
    bool firstVisit;
};

// A cut-scene level's data; only the characters' material is read by name.
struct CinematicLevel
{
    VORPEX_VALUE_TYPE(CinematicLevel)
    NuvraEngine::Material* npcMaterial;
    int32_t levelNumber;
};

// A data asset of a count and three lists, each made empty.
class ListSetAsset : public NuvraEngine::ScriptableObject
{
    VORPEX_CLASS(ListSetAsset, NuvraEngine::ScriptableObject)
public:
    static constexpr int32_t kDefaultCount = 5;
    void ManagedConstructor() override;

    int32_t count;
    System::Collections::Generic::List<System::String*>* names;
    System::Collections::Generic::List<int32_t>* numbers;
    System::Collections::Generic::List<float>* weights;
};

class ColourEntry : public System::Object
{
    VORPEX_CLASS(ColourEntry, System::Object)
public:
    void ManagedConstructor() override;
    NuvraEngine::Color colour;
};

// The object the HUD's input hints keep as their linked object.
class HudLinkedRecord : public System::Object
{
    VORPEX_CLASS(HudLinkedRecord, System::Object)
public:
    void ManagedConstructor() override;
    bool get_Flag() { return flag; }
    void set_Flag(bool value) { flag = value; }

    float sizeA;
    float sizeB;
    float sizeC;
    bool flag;
};

// The argument of an impact message sent up a target's hierarchy.
class HitMessageArgs : public System::Object
{
    VORPEX_CLASS(HitMessageArgs, System::Object)
public:
    NuvraEngine::Vector3 position;
    float amountA;
    float amountB;
};

// Five limits, largest first.
class LimitSet : public System::Object
{
    VORPEX_CLASS(LimitSet, System::Object)
public:
    void ManagedConstructor() override;
    int32_t limit1;
    int32_t limit2;
    int32_t limit3;
    int32_t limit4;
    int32_t limit5;
};

// Records and components without data or behaviour of their own, kept so
// that content naming them still loads.
class EmptyRecordA : public System::Object
{
    VORPEX_CLASS(EmptyRecordA, System::Object)
};
class EmptyRecordB : public System::Object
{
    VORPEX_CLASS(EmptyRecordB, System::Object)
};
class EmptyRecordC : public System::Object
{
    VORPEX_CLASS(EmptyRecordC, System::Object)
};
class EmptyRecordD : public System::Object
{
    VORPEX_CLASS(EmptyRecordD, System::Object)
};
class EmptyBehaviourA : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EmptyBehaviourA, NuvraEngine::ScriptBehaviour)
public:
    void Start() {}
    void Update() {}
};
class EmptyBehaviourB : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EmptyBehaviourB, NuvraEngine::ScriptBehaviour)
public:
    void Start() {}
    void Update() {}
};
class EmptyBehaviourC : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EmptyBehaviourC, NuvraEngine::ScriptBehaviour)
public:
    void Start() {}
    void Update() {}
};

void RegisterWorldRecordClasses();
} // namespace Game::Records
