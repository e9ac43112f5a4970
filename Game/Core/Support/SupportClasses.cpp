// The game core's small shared pieces: the unscaled clock and the small
// records.

#include "Game/Core/Support/SmallRecords.h"
#include "Game/Core/Support/UnscaledClock.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ApiStrings.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
// Every new HintDisplay starts with this size; a caller wanting another overwrites fontSize after
// construction.
constexpr int32_t kHintFontSize = 50;
// Shared by both pair types, with x in slot 0 and y in slot 1: an IntPair of 3 and -2 reads "(3,
// -2)".
constexpr const char* kPairFormat = "({0}, {1})";
} // namespace

// Static, so a caller needs no component instance. The difference between two readings is real
// elapsed time, even across a pause with a time scale of 0.
float UnscaledClock::GetTime()
{
    return NuvraEngine::Time::get_unscaledTime();
}

// Add this up for a timer that must run on through a pause, where the scaled delta is 0 and such a
// sum would stand still.
float UnscaledClock::GetDeltaTime()
{
    return NuvraEngine::Time::get_unscaledDeltaTime();
}

// Gives a new request the defaults for which zero would be a poor start; the other fields are not
// touched here.
void HintDisplay::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    fontSize = kHintFontSize;
    // Opaque white: with an alpha of 0 the label would not be seen until a caller chose a colour.
    textColour = NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    // A scale of one is the label's natural size, so switching on tweenScale without a target does
    // not shrink it to nothing.
    scaleTo = NuvraEngine::Vector3(1.0f, 1.0f, 1.0f);
}

System::String* FloatPair::ToString() const
{
    return NuvraEngine::FormatBoxed(kPairFormat, {NuvraEngine::BoxFloat(x), NuvraEngine::BoxFloat(y)});
}

System::String* IntPair::ToString() const
{
    // BoxValue gets a class and a bare address, so the class named here must match the field's
    // type; changing x or y to another type means changing it here too.
    return NuvraEngine::FormatBoxed(kPairFormat, {Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<int32_t>(), &x),
                                                  Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<int32_t>(), &y)});
}

} // namespace Game

VORPEX_BEGIN_CLASS(Game::UnscaledClock, "Game", "UnscaledClock", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::HintDisplay, "Game", "HintDisplay", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(textIndex, kFieldPublic)
    VORPEX_FIELD(fontSize, kFieldPublic)
    VORPEX_FIELD(textColour, kFieldPublic)
    VORPEX_FIELD(tweenPosition, kFieldPublic)
    VORPEX_FIELD(tweenRotation, kFieldPublic)
    VORPEX_FIELD(tweenScale, kFieldPublic)
    VORPEX_FIELD(positionTo, kFieldPublic)
    VORPEX_FIELD(rotationTo, kFieldPublic)
    VORPEX_FIELD(scaleTo, kFieldPublic)
    VORPEX_FIELD(positionStyle, kFieldPublic)
    VORPEX_FIELD(rotationStyle, kFieldPublic)
    VORPEX_FIELD(scaleStyle, kFieldPublic)
    VORPEX_FIELD(tweenTime, kFieldPublic)
    VORPEX_FIELD(startTimedStepA, kFieldPublic)
    VORPEX_FIELD(startTimedStepB, kFieldPublic)
    VORPEX_FIELD(timedValue, kFieldPublic)
    VORPEX_FIELD(timedTarget, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(Game::FloatPair, "Game", "FloatPair", NuvraEngine::kGameScriptImageName,
                        kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(x, kFieldPublic)
    VORPEX_FIELD(y, kFieldPublic)
    VORPEX_METHOD(ToString)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(Game::IntPair, "Game", "IntPair", NuvraEngine::kGameScriptImageName,
                        kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(x, kFieldPublic)
    VORPEX_FIELD(y, kFieldPublic)
    VORPEX_METHOD(ToString)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PrefabPoolKey, "Game", "PrefabPoolKey", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(prefab, kFieldPublic)
VORPEX_END_CLASS()
