#pragma once
// The tween library's vocabulary: the key texts of an argument table, the
// kind and variant texts a table names, the loop and easing enumerations,
// the easing curve's signature and the library's defaults.
//
//   table->set_Item(NewString(TweenArgKey::Duration), BoxFloat(2.0f));
//   table->set_Item(NewString(TweenArgKey::EaseKind), Box(EaseKind::OutBounce));
//
// Key texts are lower case (requests lower-case the caller's keys). Some
// texts are shared on purpose, because callers write one where the library
// reads the other: the `Color` kind, variant and key are one text, as are
// the `Scale` ones; the `Position`, `Rotation` and `To` keys are their
// variants' texts; the `X`, `Y`, `Z` keys are the axis texts; a callback's
// receiver and parameter entries are its key followed by `Target` and
// `ParamsSuffix`.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Game
{
struct TweenArgKey
{
    static constexpr const char* Target = "target";
    static constexpr const char* Id = "id";
    static constexpr const char* Kind = "kind";
    static constexpr const char* Variant = "variant";
    static constexpr const char* Name = "name";
    static constexpr const char* Duration = "time";
    static constexpr const char* Delay = "delay";
    static constexpr const char* EaseKind = "easing";
    static constexpr const char* LoopKind = "loop";
    static constexpr const char* Space = "space";
    static constexpr const char* ColorProperty = "colorproperty";
    static constexpr const char* IsLocal = "islocal";
    static constexpr const char* RealTime = "realtime";
    static constexpr const char* From = "from";
    static constexpr const char* To = "to";
    static constexpr const char* Speed = "speed";
    static constexpr const char* Amount = "amount";
    static constexpr const char* X = "x";
    static constexpr const char* Y = "y";
    static constexpr const char* Z = "z";
    static constexpr const char* Position = "position";
    static constexpr const char* Rotation = "rotation";
    static constexpr const char* Scale = "scale";
    static constexpr const char* Path = "path";
    static constexpr const char* FromCurrent = "fromcurrent";
    static constexpr const char* OrientToPath = "orienttopath";
    static constexpr const char* LookTarget = "looktarget";
    static constexpr const char* LookAhead = "lookahead";
    static constexpr const char* Up = "up";
    static constexpr const char* Axis = "axis";
    static constexpr const char* Color = "color";
    static constexpr const char* Red = "red";
    static constexpr const char* Green = "green";
    static constexpr const char* Blue = "blue";
    static constexpr const char* AlphaChannel = "alphachannel";
    static constexpr const char* Alpha = "alpha";
    static constexpr const char* IncludeChildren = "includechildren";
    static constexpr const char* LookTime = "looktime";
    static constexpr const char* AudioSource = "audiosource";
    static constexpr const char* Volume = "volume";
    static constexpr const char* Pitch = "pitch";
    static constexpr const char* Clip = "clip";
    static constexpr const char* OnStart = "onstart";
    static constexpr const char* OnUpdate = "onupdate";
    static constexpr const char* OnComplete = "oncomplete";
    static constexpr const char* IsChild = "ischild";
    // Suffix of a callback's parameter entry (its receiver's is `Target`).
    static constexpr const char* ParamsSuffix = "params";
    // The receiver and parameter entries of the three callbacks.
    static constexpr const char* OnStartTarget = "onstarttarget";
    static constexpr const char* OnStartParams = "onstartparams";
    static constexpr const char* OnUpdateTarget = "onupdatetarget";
    static constexpr const char* UpdateParams = "onupdateparams";
    static constexpr const char* OnCompleteTarget = "oncompletetarget";
    static constexpr const char* OnCompleteParams = "oncompleteparams";
};

struct TweenKind
{
    static constexpr const char* Value = "value";
    static constexpr const char* Color = "color";
    static constexpr const char* Audio = "audio";
    static constexpr const char* Move = "move";
    static constexpr const char* Scale = "scale";
    static constexpr const char* Rotate = "rotate";
    static constexpr const char* Shake = "shake";
    static constexpr const char* Punch = "punch";
    static constexpr const char* Look = "look";
    static constexpr const char* OneShotSound = "oneshotsound";
};

struct TweenVariant
{
    static constexpr const char* To = "to";
    static constexpr const char* By = "by";
    static constexpr const char* Add = "add";
    static constexpr const char* Position = "position";
    static constexpr const char* Rotation = "rotation";
    static constexpr const char* Scale = "scale";
    static constexpr const char* Float = "float";
    static constexpr const char* Vector2 = "vector2";
    static constexpr const char* Vector3 = "vector3";
    static constexpr const char* Color = "color";
    static constexpr const char* Rect = "rect";
};

// What a tween does when a pass ends; other values (3 and up) leave the
// finished component in place.
enum class LoopKind : int32_t
{
    None = 0,
    Restart = 1,
    Reverse = 2,
};
VORPEX_ENUM(LoopKind, "Game", "LoopKind", NuvraEngine::kGameScriptImageName)

// The 32 easing curves in the order the class declares them. The numbers
// never change: game code and stored settings pass them as numbers.
enum class EaseKind : int32_t
{
    Linear = 0,
    Spring = 1,
    InQuad = 2,
    OutQuad = 3,
    InOutQuad = 4,
    InCubic = 5,
    OutCubic = 6,
    InOutCubic = 7,
    InQuart = 8,
    OutQuart = 9,
    InOutQuart = 10,
    InQuint = 11,
    OutQuint = 12,
    InOutQuint = 13,
    InSine = 14,
    OutSine = 15,
    InOutSine = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InBounce = 23,
    OutBounce = 24,
    InOutBounce = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InElastic = 29,
    OutElastic = 30,
    InOutElastic = 31,
};
VORPEX_ENUM(EaseKind, "Game", "EaseKind", NuvraEngine::kGameScriptImageName)
inline constexpr int32_t kEaseKindCount = 32;
// The member names a text easing entry may spell (any letter case), by value.
extern const char* const kEaseKindNames[kEaseKindCount];

// The material colour property a colour tween writes; each member's text is
// the shader property name.
enum class TweenColorProperty : int32_t
{
    Color = 0,
    SpecColor = 1,
    Emission = 2,
    ReflectColor = 3,
};
VORPEX_ENUM(TweenColorProperty, "Game", "TweenColorProperty", NuvraEngine::kGameScriptImageName)
inline constexpr int32_t kTweenColorPropertyCount = 4;
extern const char* const kTweenColorPropertyNames[kTweenColorPropertyCount];

// (start, end, value) -> the eased value.
using EaseCurveFunction = float (*)(float start, float end, float value);

struct TweenDefaults
{
    static constexpr float duration = 1.0f;
    static constexpr float delay = 0.0f;
    static constexpr int32_t colorProperty = 0;
    static constexpr LoopKind loopKind = LoopKind::None;
    static constexpr int32_t easeKind = 16;
    static constexpr bool isLocal = false;
    static constexpr int32_t space = 1; // Space::Self
    static constexpr float updateTimeFactor = 0.05f;
    static constexpr float updateTime = 0.05f;
    static constexpr int32_t fadeDepth = 999999;
    static constexpr float lookAhead = 0.05f;
    static constexpr bool realTime = false;
    static constexpr float lineColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    static NuvraEngine::Vector3 up() { return NuvraEngine::Vector3(0.0f, 1.0f, 0.0f); }
};
} // namespace Game
