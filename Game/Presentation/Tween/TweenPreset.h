#pragma once
// TweenPreset: one tween request kept in a scene component's stored data,
// played when the component starts or when asked, and told apart from the
// object's other presets by its name.
//
//   TweenPreset* pulse = TweenPreset::Find(target, NewString("Pulse"));   // raises when there is none
//   pulse->Play();   // stops the tween it launched last, launches a new one
//   pulse->Stop();
//
// The arguments are stored as parallel arrays: per key its text, an index
// into the value array of the key's type (TweenArgTypes gives the type for
// the preset's kind) and a tag telling which form a point or path value was
// stored in. `get_Values` turns them back into a dictionary once;
// `set_Values` rebuilds every array from a dictionary, in its order.

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Presentation/Tween/TweenVocabulary.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedHashtable.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class AudioClip;
class AudioSource;
} // namespace NuvraEngine

namespace Game
{
// The request a preset makes; each member calls the tween engine's request
// of the same name (the one-shot sound calls PlayOneShotSound).
enum class TweenPresetKind : int32_t
{
    AudioFrom = 0,
    AudioTo = 1,
    AudioStep = 2,
    CameraFadeFrom = 3,
    CameraFadeTo = 4,
    ColorFrom = 5,
    ColorTo = 6,
    ColorStep = 7,
    FadeFrom = 8,
    FadeTo = 9,
    FadeStep = 10,
    LookFrom = 11,
    LookTo = 12,
    LookStep = 13,
    MoveAdd = 14,
    MoveBy = 15,
    MoveFrom = 16,
    MoveTo = 17,
    MoveStep = 18,
    PunchPosition = 19,
    PunchRotation = 20,
    PunchScale = 21,
    RotateAdd = 22,
    RotateBy = 23,
    RotateFrom = 24,
    RotateTo = 25,
    RotateStep = 26,
    ScaleAdd = 27,
    ScaleBy = 28,
    ScaleFrom = 29,
    ScaleTo = 30,
    ScaleStep = 31,
    ShakePosition = 32,
    ShakeRotation = 33,
    ShakeScale = 34,
    OneShotSound = 35,
};
VORPEX_ENUM(TweenPresetKind, "Game", "TweenPresetKind", NuvraEngine::kGameScriptImageName)

// The positions of one stored path's points in a value array.
class TweenPresetPath : public System::Object
{
    VORPEX_CLASS(TweenPresetPath, System::Object)
public:
    void ManagedConstructor() override;
    System::ArrayOf<int32_t>* indices;
};

class TweenPreset : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TweenPreset, NuvraEngine::ScriptBehaviour)
public:
    using ValueTable = OrderedMap<System::String*, System::Object*>;

    // The tags of the forms a point or path value is stored in.
    static constexpr const char* kVectorTag = "vector";
    static constexpr const char* kTransformTag = "transform";
    static constexpr const char* kNameTag = "name";
    // Launched tweens are named this, the preset's name and a new GUID.
    static constexpr const char* kTweenNamePrefix = "TweenPreset ";

    void ManagedConstructor() override;

    // The first preset of the object (in component order) with exactly this
    // name; none raises an error naming the preset and the object.
    static TweenPreset* Find(NuvraEngine::GameObject* target, System::String* name);
    void Play();
    // Stops the tweens of this object launched under the current name.
    void Stop();
    ValueTable* get_Values();
    void set_Values(ValueTable* table);

    void Start();
    void OnDrawGizmos();
    System::Collections::IEnumerator* PlayRoutine() { return PlayRoutineBody(); }

    // --- Stored data -----------------------------------------------------------------
    System::String* presetName;
    bool playOnStart;
    float delay;
    TweenPresetKind kind;
    bool showIcon;
    System::ArrayOf<System::String*>* keys;
    System::ArrayOf<int32_t>* valueIndex;
    System::ArrayOf<System::String*>* valueTags;
    System::ArrayOf<int32_t>* intValues;
    System::ArrayOf<float>* floatValues;
    System::ArrayOf<bool>* boolValues;
    System::ArrayOf<System::String*>* textValues;
    System::ArrayOf<NuvraEngine::Vector3>* vectorValues;
    System::ArrayOf<NuvraEngine::Color>* colorValues;
    System::ArrayOf<NuvraEngine::Space>* spaceValues;
    System::ArrayOf<EaseKind>* easeValues;
    System::ArrayOf<LoopKind>* loopValues;
    System::ArrayOf<NuvraEngine::GameObject*>* gameObjectValues;
    System::ArrayOf<NuvraEngine::Transform*>* transformValues;
    System::ArrayOf<NuvraEngine::AudioClip*>* clipValues;
    System::ArrayOf<NuvraEngine::AudioSource*>* sourceValues;
    System::ArrayOf<TweenPresetPath*>* vectorPaths;
    System::ArrayOf<TweenPresetPath*>* transformPaths;

    // --- Run-time state --------------------------------------------------------------
    ValueTable* values;
    bool stopped;
    System::String* tweenName;

private:
    void RestoreValues();
    void StoreValues();
    // Calls the request of `kind` with the table.
    void Request(System::Collections::Hashtable* table);
    Nuvra::Vorpex::ManagedEnumerator PlayRoutineBody();
};

void RegisterTweenPresetClasses();
} // namespace Game
