// The first dash mover: from the body to the current dash target, with
// the leap's trail under the body and the body hidden while it rushes. It
// follows a moved target and leaves the dash's end to its caller.

#include "Game/Player/PlayerCharacter.h"

#include "Game/Player/Character/DashAccess.h"
#include "Game/Player/Dash/DashUpgrades.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/Time.h"

namespace Game
{
using namespace DashAccess;
using NuvraEngine::Vector3;

Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::DashMoveA()
{
    if (GameCamera* camera = Camera())
        camera->EnableEffectSlot6();
    Kind2UpgradeCollection* dash = DashCollection();
    LeapUpgrade* leap = dash != nullptr ? dash->leap : nullptr;
    EffectSpawner* pool = EffectSpawner::get_Instance();
    NuvraEngine::GameObject* trail = nullptr;
    if (leap != nullptr && Exists(leap->dashTrail) && Exists(pool))
        trail = pool->SpawnAt(leap->dashTrail, bodyTransform, true, 0.0f);
    const auto returnTrail = [&] {
        if (Exists(trail) && Exists(pool))
            pool->Despawn(trail, false, 0.0f);
    };
    const Vector3 from = bodyTransform->get_position();
    Vector3 target = dashTarget;
    // Without a speed the dash lands at once rather than never.
    const auto durationTo = [&](Vector3 point) {
        return dashSpeed > 0.0f ? (point - from).get_magnitude() / dashSpeed : 0.0f;
    };
    float duration = durationTo(target);
    float elapsed = NuvraEngine::Time::get_deltaTime();
    while (isBusy)
    {
        if (dashTarget != target)
        {
            target = dashTarget;
            duration = durationTo(target);
        }
        if (elapsed >= duration)
            break;
        if (!IsBodyHidden())
        {
            if (leap != nullptr)
                leap->wasHidden = false;
            SetBodyVisible(false);
        }
        bodyTransform->set_position(Vector3::Lerp(from, target, elapsed / duration));
        co_yield nullptr;
        elapsed += NuvraEngine::Time::get_deltaTime() * timeFactor;
    }
    // A cancelled rush stays where it is, but its trail still goes back:
    // nothing else would take it off the body.
    returnTrail();
    if (!isBusy)
        co_return;
    bodyTransform->set_position(target);
}
} // namespace Game
