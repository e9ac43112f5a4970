/*
 * Changes materials and scale on live objects through three independent components. The two
 * material components share HasTwoMaterials as a gate and TwoMaterials to build the array they
 * write back, each replacing one slot and keeping the other. The distance component polls the
 * player through FindPresentedPlayer and remembers its last look in isFar, so it writes only on a
 * crossing. The stretching component uses none of these helpers and works afresh from its target
 * in every Update.
 */
#include "Game/Enemies/Presentation/MaterialPresentation.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using NuvraEngine::Material;
using NuvraEngine::Vector3;

// Engine objects go through this conversion, while plain managed objects such as arrays and the
// player table are compared with nullptr.
bool Live(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

// The result has exactly two entries, whatever number of materials the renderer had before.
System::ArrayOf<Material*>* TwoMaterials(Material* first, Material* second)
{
    System::ArrayOf<Material*>* materials = Nuvra::Vorpex::NewArray<Material*>(2);
    (*materials)[0] = first;
    (*materials)[1] = second;
    return materials;
}
} // namespace

// Looks up the selected character in the registry's player table. A missing registry, table or
// entry and a player that is no longer live all give null, so callers need just one check.
PlayerCharacter* FindPresentedPlayer()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!Live(registry) || registry->get_Players() == nullptr)
        return nullptr;
    PlayerCharacter* player = nullptr;
    if (!registry->get_Players()->TryGetValue(registry->get_SelectedCharacter(), player) || !Live(player))
        return nullptr;
    return player;
}

// A missing renderer gives false silently; only a live one with too few materials is logged. The
// error is written on each such call, so a caller that polls must limit the repeats itself.
bool HasTwoMaterials(NuvraEngine::Renderer* renderer, const char* who)
{
    if (!Live(renderer))
        return false;
    System::ArrayOf<Material*>* materials = renderer->get_sharedMaterials();
    if (materials != nullptr && materials->GetLength() >= 2)
        return true;
    // A null array is reported as 0 materials.
    const std::string message = std::string(who) + ": the renderer needs two materials, it has " +
                                std::to_string(materials != nullptr ? materials->GetLength() : 0);
    NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(message.c_str()));
    return false;
}

// --- DistanceMaterialSwap -----------------------------------------------------

void DistanceMaterialSwap::Start()
{
    if (!Live(swapRenderer))
        return;
    System::ArrayOf<Material*>* materials = swapRenderer->get_sharedMaterials();
    // Captured before Update can swap slot 0, because this is the look to restore when the player
    // comes near again.
    if (materials != nullptr && materials->GetLength() > 0)
        nearMaterial = (*materials)[0];
}

void DistanceMaterialSwap::Update()
{
    // Checking every tenth frame keeps the lookup cheap; at 60 frames per second a crossing shows
    // up to about a sixth of a second late.
    if (NuvraEngine::Time::get_frameCount() % 10 != 0)
        return;
    PlayerCharacter* player = FindPresentedPlayer();
    if (player != nullptr && Live(player->get_BodyTransform()))
        React(player->get_BodyTransform()->get_position());
}

void DistanceMaterialSwap::React(Vector3 playerPosition)
{
    const Vector3 d = playerPosition - get_transform()->get_position();
    // Squares are compared, which avoids a root, and height is ignored. With farDistance 10, an
    // offset of 6 and 7 gives 85, which is near, while 8 and 7 gives 113, which is far. Exactly
    // 100 still counts as near.
    const bool far = d.x * d.x + d.z * d.z > farDistance * farDistance;
    if (far == isFar)
        return;
    // Stored before the swap because SetFirstMaterial reads it for its log line. It is stored even
    // when the swap is refused, so a refused swap is not tried again until the next crossing.
    isFar = far;
    SetFirstMaterial(far ? farMaterial : nearMaterial);
}

void DistanceMaterialSwap::SetFirstMaterial(Material* first)
{
    // Reported once: the check runs every tenth frame for the object's life.
    if (reported || !Live(swapRenderer))
        return;
    if (!HasTwoMaterials(swapRenderer, "DistanceMaterialSwap"))
    {
        // The renderer was found live just above, so a failure here means too few materials. From
        // now on this component leaves the renderer alone.
        reported = true;
        return;
    }
    swapRenderer->set_materials(TwoMaterials(first, (*swapRenderer->get_sharedMaterials())[1]));
    const std::string message = std::string("Far look: ") +
                                Nuvra::Vorpex::StringToUtf8(get_gameObject()->get_name()).c_str() +
                                (isFar ? " far" : " near");
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(message.c_str()));
}

void DistanceMaterialSwap::SpawnAtPosition()
{
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    if (!Live(spawner))
        return;
    spawner->Spawn(spawnPrefab, get_transform()->get_parent(), get_transform()->get_position(),
                   NuvraEngine::Quaternion::get_identity(), 2.0f);
}

// --- ExtraMaterialAppender ----------------------------------------------------

void ExtraMaterialAppender::Start() { StartCoroutine(AppendLater()); }

Nuvra::Vorpex::ManagedEnumerator ExtraMaterialAppender::AppendLater()
{
    // Each null yield resumes on the following frame.
    co_yield nullptr;
    co_yield nullptr;
    // The overlay takes the renderer's second slot, which a one-material
    // renderer lacks: that renderer is left as it is, with the error.
    if (!HasTwoMaterials(overlayRenderer, "ExtraMaterialAppender"))
        co_return;
    // Slot 0 is read after the wait, so a material put there during those two frames is kept.
    System::ArrayOf<Material*>* materials = overlayRenderer->get_sharedMaterials();
    overlayRenderer->set_materials(TwoMaterials((*materials)[0], overlayMaterial));
}

// --- StretchToTarget ----------------------------------------------------------

void StretchToTarget::Update()
{
    // Without a target, the last scale and rotation stay as they are.
    if (!Live(target))
        return;
    NuvraEngine::Transform* own = get_transform();
    const Vector3 to = target->get_position();
    // The z scale equals the distance, so a model one unit long on z, starting at its origin, just
    // reaches the target: 5 units away gives a scale of 5. This is a local scale, so the fit also
    // relies on parents with a scale of 1.
    own->set_localScale(Vector3(1.0f, 1.0f, Vector3::Distance(own->get_position(), to)));
    own->LookAt(target);
}
} // namespace Game

// React and SetFirstMaterial are not registered, as they are reached through Update.
VORPEX_BEGIN_CLASS(Game::DistanceMaterialSwap, "Game", "DistanceMaterialSwap", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(farDistance, kFieldPublic)
    VORPEX_FIELD(nearMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(farMaterial, kFieldPublic)
    VORPEX_FIELD(swapRenderer, kFieldPublic)
    VORPEX_FIELD(isFar, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(spawnPrefab, kFieldPublic)
    VORPEX_FIELD(reported, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(SpawnAtPosition)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ExtraMaterialAppender, "Game", "ExtraMaterialAppender", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(overlayRenderer, kFieldPublic)
    VORPEX_FIELD(overlayMaterial, kFieldPublic)
    VORPEX_METHOD(Start)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::StretchToTarget, "Game", "StretchToTarget", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
