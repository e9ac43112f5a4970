/*
 * Runs a prop's collapse as a chain: a qualifying collision starts BreakRoutine, which waits,
 * frees the pieces and calls Explode; Explode pushes them and starts FadeDelayRoutine, whose end
 * sets fading; Update then lowers the alpha frame by frame until DestroyAll removes everything.
 * Two flags carry the state: triggered lets the chain start once, and fading keeps Update idle
 * until the last stage.
 */
#include "Game/World/Props/CrumblingObject.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Vector3;

namespace
{
bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

int32_t CountOf(System::ArrayOf<NuvraEngine::Rigidbody*>* pieces) { return pieces != nullptr ? pieces->GetLength() : 0; }
} // namespace

void CrumblingObject::Start()
{
    // Stored now because BreakRoutine destroys the anchor before it calls Explode, which needs the
    // centre; an anchor that moves later does not move the blast.
    if (Alive(anchor))
        explosionCentre = anchor->get_transform()->get_position();
}

void CrumblingObject::OnCollisionEnter(NuvraEngine::Collision* collision)
{
    if (triggered || collision == nullptr)
        return;
    NuvraEngine::Collider* other = collision->get_collider();
    if (!Alive(other) || !other->CompareTag(Nuvra::Vorpex::NewString(kTriggerTag)))
        return;
    StartCoroutine(BreakRoutine());
    // Never cleared here, so further touches during breakDelay or afterwards cannot start a second
    // routine.
    triggered = true;
}

Nuvra::Vorpex::ManagedEnumerator CrumblingObject::BreakRoutine()
{
    co_yield NuvraEngine::WaitForSeconds::New(breakDelay);
    for (int32_t i = 0; i < CountOf(pieces); ++i)
    {
        NuvraEngine::Rigidbody* piece = (*pieces)[i];
        if (!Alive(piece))
            continue;
        if (NuvraEngine::Collider* collider = piece->GetComponent<NuvraEngine::Collider>(); Alive(collider))
            collider->set_enabled(true);
        piece->set_useGravity(true);
        // A kinematic body ignores forces, so this has to come before Explode pushes the pieces.
        piece->set_isKinematic(false);
    }
    if (Alive(anchor))
    {
        // Copied out before the anchor is destroyed. Without an anchor the effect is skipped, but
        // the pieces still fly apart.
        const Vector3 at = anchor->get_transform()->get_position();
        SpawnBreakEffect(at.x, at.y, at.z);
        NuvraEngine::Object::Destroy(anchor);
    }
    Explode();
}

void CrumblingObject::SpawnBreakEffect(float x, float y, float z)
{
    (void)y;
    // On the ground whatever the prop stands on: the effect is made for
    // the floor's own height.
    if (Alive(breakEffect))
        NuvraEngine::Object::Instantiate(breakEffect, Vector3(x, 0.0f, z), NuvraEngine::Quaternion::get_identity());
}

void CrumblingObject::Explode()
{
    for (int32_t i = 0; i < CountOf(pieces); ++i)
    {
        NuvraEngine::Rigidbody* piece = (*pieces)[i];
        // Each piece gets its own strength: limits of 2 and 5 give 200 to 500. The draw precedes
        // the piece test, so a missing piece still uses up one random number.
        const float force = NuvraEngine::Random::Range(minForce, maxForce) * 100.0f;
        if (Alive(piece))
            piece->AddExplosionForce(force, explosionCentre, explosionRadius);
    }
    StartCoroutine(FadeDelayRoutine());
}

Nuvra::Vorpex::ManagedEnumerator CrumblingObject::FadeDelayRoutine()
{
    co_yield NuvraEngine::WaitForSeconds::New(fadeDelay);
    fading = true;
}

void CrumblingObject::Update()
{
    if (!fading)
        return;
    // A share of what is left each frame: the fade follows the frame rate.
    const float step = NuvraEngine::Time::get_deltaTime() * fadeSpeed;
    for (int32_t i = 0; i < CountOf(pieces); ++i)
    {
        NuvraEngine::Rigidbody* piece = (*pieces)[i];
        if (!Alive(piece))
            return;
        NuvraEngine::Renderer* renderer = piece->GetComponent<NuvraEngine::Renderer>();
        if (!Alive(renderer))
            continue;
        NuvraEngine::Material* material = renderer->get_material();
        if (!Alive(material))
            continue;
        NuvraEngine::Color colour = material->get_color();
        // The step is a fraction of the remaining alpha, so the fade slows down as it goes: with
        // fadeSpeed 2 and frames of 0.02 s the step is 0.04, which takes 1 to 0.96, then to about
        // 0.92, and below 0.05 after some 74 frames.
        colour.a = NuvraEngine::Mathf::Lerp(colour.a, 0.0f, step);
        material->set_color(colour);
        // Shrinking by a fraction approaches zero without quite reaching it, hence a threshold.
        // The first piece to get there ends the fade for all of them, however opaque the others
        // still are.
        if (colour.a <= kGoneAlpha)
        {
            DestroyAll();
            fading = false;
            return;
        }
    }
}

// Destroys the pieces' whole objects, not just their rigid bodies, and does so one by one, so they
// need not be children of this object.
void CrumblingObject::DestroyAll()
{
    for (int32_t i = 0; i < CountOf(pieces); ++i)
        if (Alive((*pieces)[i]))
            NuvraEngine::Object::Destroy((*pieces)[i]->get_gameObject());
    NuvraEngine::Object::Destroy(get_gameObject());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CrumblingObject, "Game", "CrumblingObject", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(pieces, kFieldPublic)
    VORPEX_FIELD(anchor, kFieldPublic)
    VORPEX_FIELD(breakDelay, kFieldPublic)
    VORPEX_FIELD(fadeDelay, kFieldPublic)
    VORPEX_FIELD(minForce, kFieldPublic)
    VORPEX_FIELD(maxForce, kFieldPublic)
    VORPEX_FIELD(explosionRadius, kFieldPublic)
    VORPEX_FIELD(fadeSpeed, kFieldPublic)
    VORPEX_FIELD(breakEffect, kFieldPublic)
    VORPEX_FIELD(fading, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(explosionCentre, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(triggered, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnCollisionEnter)
    VORPEX_METHOD(SpawnBreakEffect)
    VORPEX_METHOD(DestroyAll)
VORPEX_END_CLASS()
