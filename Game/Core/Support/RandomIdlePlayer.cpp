/*
 * Plays a base idle animation and now and then fades a variation of it in on a higher layer. Start
 * sorts the animation's clips by name into the base idle and the variations, and removes the
 * component when there is no animation or no variation to play. Update then waits for
 * nextChangeTime, picks a variation and sets the next time from its length plus a random pause.
 */
#include "Game/Core/Support/RandomIdlePlayer.h"

#include "Game/Core/Support/TextEquality.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstring>
#include <string>

namespace Game
{
namespace
{
constexpr const char* kIdleName = "idle";
constexpr const char* kNoAnimationText = " has no animation to play idles on";
constexpr float kCrossFadeSeconds = 0.3f;
// Pauses between variations: one variation rests longer.
constexpr float kSinglePauseMin = 5.0f, kSinglePauseMax = 15.0f;
constexpr float kPauseMin = 2.0f, kPauseMax = 8.0f;
// Two layers keep the clips apart: StopSameLayer on the variation layer does not stop the base
// idle.
constexpr int32_t kIdleLayer = 0, kVariationLayer = 1;

// Compares the UTF-16 units exactly, so case matters: "idle_look" starts with "idle", "Idle2" does
// not. The length test keeps memcmp inside a shorter text.
bool StartsWith(System::String* text, System::String* prefix)
{
    return text != nullptr && prefix != nullptr && text->GetLength() >= prefix->GetLength() &&
           std::memcmp(text->GetChars(), prefix->GetChars(), sizeof(char16_t) * size_t(prefix->GetLength())) == 0;
}

// Walks up from the object and puts each parent in front, giving a path such as "Root/Body/Arm"
// that locates the object in the scene.
std::string HierarchyPath(NuvraEngine::Transform* transform)
{
    std::string path = Nuvra::Vorpex::StringToUtf8(transform->get_gameObject()->get_name()).c_str();
    for (NuvraEngine::Transform* parent = transform->get_parent(); parent != nullptr; parent = parent->get_parent())
        path = std::string(Nuvra::Vorpex::StringToUtf8(parent->get_gameObject()->get_name()).c_str()) + "/" + path;
    return path;
}
} // namespace

void RandomIdlePlayer::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    // Created here because Start adds to the list without testing it.
    variations = Nuvra::Vorpex::New<System::Collections::Generic::List<NuvraEngine::AnimationClip*>>();
}

void RandomIdlePlayer::Start()
{
    animation = GetComponentInChildren<NuvraEngine::Animation>();
    if (animation == nullptr)
    {
        NuvraEngine::Debug::LogWarning(Nuvra::Vorpex::NewString((HierarchyPath(get_transform()) + kNoAnimationText).c_str()));
        NuvraEngine::Object::Destroy(this);
        return;
    }
    System::String* idleName = Nuvra::Vorpex::NewString(kIdleName);
    for (NuvraEngine::Animation::Enumerator* states = animation->GetEnumerator(); states->MoveNext();)
    {
        auto* state = static_cast<NuvraEngine::AnimationState*>(states->get_Current());
        NuvraEngine::AnimationClip* clip = state->get_clip();
        // A state whose clip is gone has no name to recognise.
        if (clip == nullptr)
            continue;
        System::String* clipName = clip->get_name();
        // The exact name has to be tested first, since "idle" also starts with "idle" and would
        // otherwise land among the variations.
        if (TextEquals(clipName, idleName))
        {
            state->set_layer(kIdleLayer);
            idleClip = clip;
            animation->Play(clipName, NuvraEngine::PlayMode::StopSameLayer);
        }
        else if (StartsWith(clipName, idleName))
        {
            state->set_layer(kVariationLayer);
            variations->Add(clip);
        }
    }
    if (variations->GetCount() == 0)
        NuvraEngine::Object::Destroy(this);
}

void RandomIdlePlayer::Update()
{
    // A component destroyed meanwhile counts as missing, as the engine's
    // null test has it.
    if (!NuvraEngine::Object::op_Implicit(animation) || !(nextChangeTime < NuvraEngine::Time::get_time()))
        return;
    const int32_t count = variations->GetCount();
    int32_t index = 0;
    float pauseMin = kSinglePauseMin, pauseMax = kSinglePauseMax;
    // With a single variation there is nothing to choose, so index 0 and the longer pauses stay.
    if (count != 1)
    {
        index = NuvraEngine::Random::Range(0, count - 1);
        // Avoids playing the same variation twice running by stepping to the next one, wrapping at
        // the end: with three variations, a repeated 1 becomes 2 and a repeated 2 becomes 0.
        if (index == lastIndex)
            index = index + 1 < count ? index + 1 : 0;
        lastIndex = index;
        pauseMin = kPauseMin;
        pauseMax = kPauseMax;
    }
    NuvraEngine::AnimationClip* clip = (*variations)[index];
    // The clip's length is included so that the pause counts from its end: at time 10, a clip of 2
    // seconds and a pause of 4 put the next change just after 16.
    nextChangeTime = NuvraEngine::Time::get_time() + clip->get_length() + NuvraEngine::Random::Range(pauseMin, pauseMax);
    animation->CrossFade(clip->get_name(), kCrossFadeSeconds, NuvraEngine::PlayMode::StopSameLayer);
}
} // namespace Game

// The fields are working state, marked as not serialized.
VORPEX_BEGIN_CLASS(Game::RandomIdlePlayer, "Game", "RandomIdlePlayer", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(animation, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(idleClip, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(variations, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(nextChangeTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lastIndex, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
