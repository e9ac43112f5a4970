#include "Game/Core/Support/RandomIdlePlayer.h"

#include "Game/Core/EngineSeams/LegacyAnimationPort.h"
#include "Game/Core/Support/TextEquality.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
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
LegacyAnimationPort s_NoLegacyAnimation;
constinit Nuvra::ServiceSlot<LegacyAnimationPort> s_LegacyAnimation(s_NoLegacyAnimation);

constexpr const char* kIdleName = "idle";
constexpr const char* kNoAnimationText = " has no animation to play idles on";
constexpr float kCrossFadeSeconds = 0.3f;
// Pauses between variations: one variation rests longer.
constexpr float kSinglePauseMin = 5.0f, kSinglePauseMax = 15.0f;
constexpr float kPauseMin = 2.0f, kPauseMax = 8.0f;
constexpr int32_t kIdleLayer = 0, kVariationLayer = 1;
constexpr int32_t kStopSameLayer = 0;

bool StartsWith(System::String* text, System::String* prefix)
{
    return text != nullptr && prefix != nullptr && text->GetLength() >= prefix->GetLength() &&
           std::memcmp(text->GetChars(), prefix->GetChars(), sizeof(char16_t) * size_t(prefix->GetLength())) == 0;
}

std::string HierarchyPath(NuvraEngine::Transform* transform)
{
    std::string path = Nuvra::Vorpex::StringToUtf8(transform->get_gameObject()->get_name()).c_str();
    for (NuvraEngine::Transform* parent = transform->get_parent(); parent != nullptr; parent = parent->get_parent())
        path = std::string(Nuvra::Vorpex::StringToUtf8(parent->get_gameObject()->get_name()).c_str()) + "/" + path;
    return path;
}
} // namespace

LegacyAnimationPort& GetLegacyAnimationPort()
{
    return s_LegacyAnimation.Get();
}

LegacyAnimationPort* SetLegacyAnimationPort(LegacyAnimationPort* port)
{
    return s_LegacyAnimation.Install(port);
}

void RandomIdlePlayer::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    variations = Nuvra::Vorpex::New<System::Collections::Generic::List<System::String*>>();
}

void RandomIdlePlayer::Start()
{
    LegacyAnimationPort& port = GetLegacyAnimationPort();
    NuvraEngine::GameObject* owner = get_gameObject();
    if (!port.HasAnimation(owner))
    {
        NuvraEngine::Debug::LogWarning(Nuvra::Vorpex::NewString((HierarchyPath(get_transform()) + kNoAnimationText).c_str()));
        NuvraEngine::Object::Destroy(this);
        return;
    }
    animation = owner;
    System::String* idleName = Nuvra::Vorpex::NewString(kIdleName);
    for (int32_t state = 0, count = port.GetStateCount(owner); state < count; ++state)
    {
        System::String* clip = port.GetClipName(owner, state);
        if (TextEquals(clip, idleName))
        {
            port.SetStateLayer(owner, state, kIdleLayer);
            idleClip = clip;
            port.Play(owner, clip, kStopSameLayer);
        }
        else if (StartsWith(clip, idleName))
        {
            port.SetStateLayer(owner, state, kVariationLayer);
            variations->Add(clip);
        }
    }
    if (variations->GetCount() == 0)
        NuvraEngine::Object::Destroy(this);
}

void RandomIdlePlayer::Update()
{
    if (animation == nullptr || !(nextChangeTime < NuvraEngine::Time::get_time()))
        return;
    const int32_t count = variations->GetCount();
    int32_t index = 0;
    float pauseMin = kSinglePauseMin, pauseMax = kSinglePauseMax;
    if (count != 1)
    {
        index = NuvraEngine::Random::Range(0, count - 1);
        if (index == lastIndex)
            index = index + 1 < count ? index + 1 : 0;
        lastIndex = index;
        pauseMin = kPauseMin;
        pauseMax = kPauseMax;
    }
    LegacyAnimationPort& port = GetLegacyAnimationPort();
    System::String* clip = (*variations)[index];
    nextChangeTime = NuvraEngine::Time::get_time() + port.GetClipLength(animation, clip) +
                     NuvraEngine::Random::Range(pauseMin, pauseMax);
    port.CrossFade(animation, clip, kCrossFadeSeconds, kStopSameLayer);
}
} // namespace Game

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
