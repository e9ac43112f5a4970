/*
 * Animates an object's scale through the tween engine, which calls back by method name. Start
 * packs the options and launches the tween; from then on SetPulseScale applies the values and
 * PulseTurned counts finished passes.
 */
#include "Game/Orchestration/Scene/TweenPulse.h"

#include "Game/Presentation/Tween/TweenEngine.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>

namespace Game
{
using Nuvra::Vorpex::NewString;

void TweenPulse::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // These defaults suit an object whose scale differs from one; at scale one, start and end are
    // equal and no pulse is seen.
    scaleTo = NuvraEngine::Vector3(1.0f, 1.0f, 1.0f);
    seconds = 1.0f;
}

void TweenPulse::Start()
{
    System::ArrayOf<System::Object*>* items = Nuvra::Vorpex::NewArray<System::Object*>(14);
    // Entries alternate between an option name and its value, seven pairs making 14. A new pair
    // means raising that number in both the allocation and the copy loop. The callback names must
    // match the methods registered below, so a rename has to change both.
    System::Object* entries[] = {
        NewString("From"),       NuvraEngine::Box(get_transform()->get_localScale()),
        NewString("To"),         NuvraEngine::Box(scaleTo),
        NewString("Time"),       NuvraEngine::BoxFloat(seconds),
        NewString("Easing"),     NewString("InOutSine"),
        NewString("Loop"),       NewString("reverse"),
        NewString("OnUpdate"),   NewString("SetPulseScale"),
        NewString("OnComplete"), NewString("PulseTurned"),
    };
    for (int32_t i = 0; i < 14; ++i)
        (*items)[i] = entries[i];
    TweenEngine::TweenValue(get_gameObject(), TweenEngine::MakeArgs(items));
}

void TweenPulse::SetPulseScale(NuvraEngine::Vector3 scale)
{
    get_transform()->set_localScale(scale);
}

void TweenPulse::PulseTurned()
{
    // The count rises before the test: the first call makes it 1 and goes on to log, while later
    // calls find 2, 3 and so on and return.
    if (++passes != 1)
        return;
    const NuvraEngine::Vector3 scale = get_transform()->get_localScale();
    char text[160];
    // The size limit cuts the text at 159 characters plus the terminator, so a long object name
    // shortens the message and cannot overrun the buffer.
    std::snprintf(text, sizeof text, "Tween pulse on %s: first pass ended at scale (%.2f, %.2f, %.2f)",
                  Nuvra::Vorpex::StringToUtf8(get_gameObject()->get_name()).c_str(), static_cast<double>(scale.x),
                  static_cast<double>(scale.y), static_cast<double>(scale.z));
    NuvraEngine::Debug::Log(NewString(text));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TweenPulse, "Game", "TweenPulse", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(scaleTo, kFieldPublic)
    VORPEX_FIELD(seconds, kFieldPublic)
    VORPEX_FIELD(passes, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(SetPulseScale)
    VORPEX_METHOD(PulseTurned)
VORPEX_END_CLASS()
