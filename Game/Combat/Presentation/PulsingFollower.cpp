/*
 * Moves and resizes a detached follower, and hands a random variant to a component that is held
 * disabled until then. Start() must run before Update(), since it finds the followed object and
 * picks the first size. From then on Update() eases the local scale toward targetScale and asks
 * NewTarget() for another once it is close. SetTarget() and Update() share soundReady: the first
 * spends it on a sound, the second gives it back after holdTime.
 */
#include "Game/Combat/Presentation/PulsingFollower.h"

#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::Vector3;

bool Live(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }
} // namespace

// Sets just the two defaults. targeted, holdTimer and soundsPlayed are read before any method
// assigns them, so they count on starting at zero.
void PulsingFollower::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    holdTime = 4.0f;
    minGrowth = 1.0f;
}

void PulsingFollower::Start()
{
    cachedTransform = get_transform();
    NuvraEngine::Transform* parent = cachedTransform->get_parent();
    // Without a live parent this stays null, and the first Update() then destroys the object.
    followed = Live(parent) ? parent->get_gameObject() : nullptr;
    NuvraEngine::Transform* grandparent = Live(parent) ? parent->get_parent() : nullptr;
    cachedTransform->set_parent(grandparent);
    const float s = NuvraEngine::Random::Range(minScale, maxScale);
    cachedTransform->set_localScale(Vector3(s, s, s));
    // Comes after the scale is set, because SetTarget() measures growth from the current local
    // scale.
    NewTarget();
}

// Multiplies two separate draws, so a target can lie outside minScale..maxScale: with 1 and 2 the
// product runs from 1 to 4, before scaleFactor.
void PulsingFollower::NewTarget()
{
    SetTarget(NuvraEngine::Random::Range(minScale, maxScale) * NuvraEngine::Random::Range(minScale, maxScale));
}

void PulsingFollower::SetTarget(float v)
{
    if (!targeted)
    {
        targeted = true;
        soundReady = true;
    }
    lerpTime = 0.0f;
    targetScale = v * scaleFactor;
    // Only growth can sound. From scale 1.0 to a target of 2.5 the step is 1.5, above the default
    // minGrowth of 1; a shrinking step is negative and stays silent.
    if (soundReady && targetScale - cachedTransform->get_localScale().x > minGrowth)
    {
        if (growSound != nullptr)
            SoundFacade::Play(growSound, false);
        // Counts steps that earned a sound, even when no growSound is assigned.
        ++soundsPlayed;
        soundReady = false;
    }
}

void PulsingFollower::Update()
{
    if (!Live(followed))
    {
        NuvraEngine::Object::Destroy(get_gameObject());
        return;
    }
    const Vector3 at = followed->get_transform()->get_position();
    cachedTransform->set_position(Vector3(at.x, height, at.z));
    const float dt = NuvraEngine::Time::get_deltaTime();
    const float scale = cachedTransform->get_localScale().x;
    // Picking a new target here also resets lerpTime, so the next approach starts gently.
    if (NuvraEngine::Mathf::Abs(scale - targetScale) < 0.1f)
        NewTarget();
    // The fraction grows each frame until the next target. With growSpeed 1, frames of 0.1 s and a
    // target of 2, scale 1 goes to 1.1, then 1.28, then 1.496.
    lerpTime += dt * growSpeed;
    // Ease out: a step from where the scale now is, so the approach slows.
    const float next = NuvraEngine::Mathf::Lerp(scale, targetScale, lerpTime);
    cachedTransform->set_localScale(Vector3(next, next, next));
    if (!soundReady)
    {
        holdTimer += dt;
        if (holdTimer > holdTime)
        {
            holdTimer = 0.0f;
            soundReady = true;
        }
    }
}

// Holds the target back until Start() has sent it a variant; with no variants to choose from it
// stays disabled.
void RandomVariantStarter::Awake()
{
    if (Live(target))
        target->set_enabled(false);
}

void RandomVariantStarter::Start()
{
    if (!Live(target) || variants == nullptr || variants->GetLength() == 0)
        return;
    // The length is passed as the upper bound, so this index relies on the integer Range() leaving
    // that bound out.
    System::Object* variant = (*variants)[NuvraEngine::Random::Range(0, variants->GetLength())];
    target->get_gameObject()->SendMessage(Nuvra::Vorpex::NewString("SetVariant"), variant,
                                          NuvraEngine::SendMessageOptions::DontRequireReceiver);
    // Enabled only after the message, so the target has been offered its variant before it begins
    // to run.
    target->set_enabled(true);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PulsingFollower, "Game", "PulsingFollower", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(growSpeed, kFieldPublic)
    VORPEX_FIELD(minScale, kFieldPublic)
    VORPEX_FIELD(maxScale, kFieldPublic)
    VORPEX_FIELD(scaleFactor, kFieldPublic)
    VORPEX_FIELD(height, kFieldPublic)
    VORPEX_FIELD(growSound, kFieldPublic)
    VORPEX_FIELD(holdTime, kFieldPublic)
    VORPEX_FIELD(minGrowth, kFieldPublic)
    VORPEX_FIELD(cachedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lerpTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(targetScale, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(followed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(soundReady, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(holdTimer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(targeted, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(soundsPlayed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(NewTarget)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RandomVariantStarter, "Game", "RandomVariantStarter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(variants, kFieldPublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
VORPEX_END_CLASS()
