/*
 * Watches the particle system on its own object: Update stops it at a set frame and logs its state
 * at intervals, while OnParticleCollision logs the first hit only. The reported latch keeps later
 * hits silent.
 */
#include "Content/Sample/Scripts/SparkWatcher.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>

namespace Game
{
void SparkWatcher::Update()
{
    NuvraEngine::ParticleSystem* system = GetComponent<NuvraEngine::ParticleSystem>();
    if (system == nullptr)
        return;
    const int32_t frame = NuvraEngine::Time::get_frameCount();
    char line[120];
    // Handled before the logging guard, so the stop works with logging off. When both fall on one
    // frame, the stop is logged first and the state line then shows the system just after Stop.
    if (stopAtFrame > 0 && frame == stopAtFrame)
    {
        system->Stop();
        std::snprintf(line, sizeof(line), "Sparks stopped at frame %d", frame);
        NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
    }
    // A logEvery of 0 leaves before the modulo can divide by it.
    if (logEvery <= 0 || frame % logEvery != 0)
        return;
    std::snprintf(line, sizeof(line), "Sparks frame %d playing %s", frame, system->get_isPlaying() ? "yes" : "no");
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
}

void SparkWatcher::OnParticleCollision(NuvraEngine::GameObject* other)
{
    if (reported)
        return;
    // Set before the logging, so each instance reports a single hit however many particles land.
    reported = true;
    // Holds the name in a string of its own, so that hit.c_str() stays valid for the formatting
    // below; a null object is logged as "nothing".
    const Nuvra::EngineString hit =
        other != nullptr ? Nuvra::Vorpex::StringToUtf8(other->get_name()) : Nuvra::EngineString("nothing");
    char line[160];
    std::snprintf(line, sizeof(line), "OnParticleCollision: Sparks hit %s at frame %d", hit.c_str(),
                  NuvraEngine::Time::get_frameCount());
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SparkWatcher, "Game", "SparkWatcher", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(logEvery, kFieldPublic)
    VORPEX_FIELD(stopAtFrame, kFieldPublic)
    VORPEX_FIELD(reported, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnParticleCollision)
VORPEX_END_CLASS()
