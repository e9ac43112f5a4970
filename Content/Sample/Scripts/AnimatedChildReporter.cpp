/*
 * At frames divisible by the logging interval, this script writes the object's local position to
 * the log, followed by one line for each animation state. LateUpdate decides whether the frame
 * counts and hands its number to LogAnimationStates, so the lines of one report carry the same
 * frame. Nothing is kept between calls, and the script only reads from the Animation.
 */
#include "Content/Sample/Scripts/AnimatedChildReporter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>

namespace Game
{
void AnimatedChildReporter::LateUpdate()
{
    const int32_t frame = NuvraEngine::Time::get_frameCount();
    // The test for zero or less comes first because it also keeps the modulo from dividing by
    // zero. With logEvery 30, frames 30, 60 and 90 log.
    if (logEvery <= 0 || frame % logEvery != 0)
        return;
    const NuvraEngine::Vector3 position = get_transform()->get_localPosition();
    char line[160];
    std::snprintf(line, sizeof(line), "Animated child at frame %d time %.3f: (%.3f, %.3f, %.3f)", frame,
                  static_cast<double>(NuvraEngine::Time::get_time()), static_cast<double>(position.x),
                  static_cast<double>(position.y), static_cast<double>(position.z));
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
    LogAnimationStates(frame);
}

void AnimatedChildReporter::LogAnimationStates(int32_t frame)
{
    NuvraEngine::Animation* animation = GetComponent<NuvraEngine::Animation>();
    // Without an Animation on the object the position line still appears and the state lines are
    // left out.
    if (animation == nullptr)
        return;
    const bool playing = animation->get_isPlaying();
    NuvraEngine::Animation::Enumerator* states = animation->GetEnumerator();
    while (states->MoveNext())
    {
        // The cast is unchecked, so it relies on the enumerator yielding nothing but
        // AnimationState objects.
        auto* state = static_cast<NuvraEngine::AnimationState*>(states->get_Current());
        const Nuvra::EngineString name = Nuvra::Vorpex::StringToUtf8(state->get_name());
        char line[200];
        // A state counts as playing only if the component as a whole plays too. A long name is cut
        // to fit the buffer.
        std::snprintf(line, sizeof(line), "Animation state %s at frame %d: time %.3f of %.3f, speed %.2f, playing %s",
                      name.c_str(), frame, static_cast<double>(state->get_time()),
                      static_cast<double>(state->get_length()), static_cast<double>(state->get_speed()),
                      playing && animation->IsPlaying(state->get_name()) ? "yes" : "no");
        NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
    }
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::AnimatedChildReporter, "Game", "AnimatedChildReporter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(logEvery, kFieldPublic)
    VORPEX_METHOD(LateUpdate)
VORPEX_END_CLASS()
