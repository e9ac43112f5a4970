// How status effects show on the enemy: head icons (one per prefab, in a
// row across the view above the gauge), stacked icons (one per request, on
// a slanted line), prefabs attached at the root, and a material every
// renderer wears for a while. The enemy owns these objects so they follow
// it and die with it.

#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/GameCamera.h"
#include "Game/UI/GaugeBar.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"

#include <algorithm>

namespace Game
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Quaternion;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

// Without a gauge, head icons float at this world height.
constexpr float kIconHeightWithoutGauge = 3.5f;

// Answers plain null for a gauge that is missing or destroyed, so callers need only a pointer
// test. The enemy's health is read unchecked and must exist before any icon is placed.
Transform* GaugeTransform(EnemyCharacter* enemy)
{
    GaugeBar* bar = enemy->health->bar;
    return NuvraEngine::Object::op_Implicit(bar) ? bar->get_transform() : nullptr;
}

// The gauge's offset above its anchor (y of the bar offset).
float GaugeOffset(EnemyCharacter* enemy) { return enemy->health->barOffset.y; }

// World point at the middle of the head row. A gauge at height 2 with a bar offset of 0.5 gives 2
// + 0.5 + 0.35 = 2.85.
Vector3 HeadIconBase(EnemyCharacter* enemy)
{
    if (Transform* gauge = GaugeTransform(enemy))
    {
        const Vector3 at = gauge->get_position();
        return Vector3(at.x, at.y + GaugeOffset(enemy) + 0.35f, at.z);
    }
    // Only x and z are taken from the body, so the row keeps its fixed height even when the body
    // rises or sinks.
    Transform* body = enemy->get_BodyTransform();
    const Vector3 at = NuvraEngine::Object::op_Implicit(body) ? body->get_position() : enemy->get_transform()->get_position();
    return Vector3(at.x, kIconHeightWithoutGauge, at.z);
}

// Icons hang under the gauge when there is one, so they move with it between layouts; otherwise
// they move with the enemy itself.
Transform* IconParent(EnemyCharacter* enemy)
{
    Transform* gauge = GaugeTransform(enemy);
    return gauge != nullptr ? gauge : enemy->get_transform();
}

Vector3 CameraOffset()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameCamera* camera = NuvraEngine::Object::op_Implicit(registry) ? registry->get_GameCamera() : nullptr;
    // Without a camera the view looks along -z, the game's default.
    return NuvraEngine::Object::op_Implicit(camera) ? camera->get_BaseOffset() : Vector3(0.0f, 1.0f, -1.0f);
}

void Realign(GameObject* icon)
{
    if (NuvraEngine::Object::op_Implicit(icon))
        icon->SendMessage(Nuvra::Vorpex::NewString(Names::kIconRealignMessage), nullptr,
                          NuvraEngine::SendMessageOptions::DontRequireReceiver);
}

// The scale is written after the parent, so it counts relative to that parent and replaces
// whatever the re-parenting left there.
GameObject* CloneUnder(GameObject* prefab, Vector3 position, Quaternion rotation, Transform* parent, float scale)
{
    auto* clone = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(prefab, position, rotation));
    Transform* transform = clone->get_transform();
    transform->set_parent(parent);
    transform->set_localScale(Vector3(scale, scale, scale));
    return clone;
}
} // namespace

// The clone is not recorded in the enemy's icon collections, so the caller must keep the result
// and hand it to DestroyAttached. A missing prefab gives null, which DestroyAttached accepts.
GameObject* EnemyCharacter::AttachPrefab(GameObject* prefab, float x, float y, float z, float scale)
{
    if (!NuvraEngine::Object::op_Implicit(prefab))
        return nullptr;
    Transform* root = NuvraEngine::Object::op_Implicit(settings->root) ? settings->root->get_transform() : get_transform();
    return CloneUnder(prefab, Vector3(x, y, z), Quaternion::get_identity(), root, scale);
}

void EnemyCharacter::DestroyAttached(GameObject* attached)
{
    if (NuvraEngine::Object::op_Implicit(attached))
        NuvraEngine::Object::Destroy(attached);
}

// Head icons are counted per prefab: attachments holds the number of requests, attachedObjects the
// single clone. Two adds of one prefab show one icon with count 2, and it takes two removes to
// clear it.
void EnemyCharacter::AddHeadIcon(GameObject* prefab)
{
    if (!NuvraEngine::Object::op_Implicit(prefab))
        return;
    int32_t count = 0;
    if (attachments->TryGetValue(prefab, count))
    {
        attachments->Set(prefab, count + 1);
        return;
    }
    // This position is provisional; the layout below moves the new icon and its neighbours to
    // their places in the row.
    GameObject* icon = CloneUnder(prefab, HeadIconBase(this), Quaternion::get_identity(), IconParent(this), 1.0f);
    attachedObjects->Set(prefab, icon);
    attachments->Set(prefab, 1);
    LayoutHeadIcons();
}

// A prefab that was never added, or was already fully removed, is ignored, so a surplus remove
// cannot push a count below zero.
void EnemyCharacter::RemoveHeadIcon(GameObject* prefab)
{
    int32_t count = 0;
    if (!NuvraEngine::Object::op_Implicit(prefab) || !attachments->TryGetValue(prefab, count))
        return;
    if (count - 1 > 0)
    {
        attachments->Set(prefab, count - 1);
        return;
    }
    GameObject* icon = nullptr;
    if (attachedObjects->TryGetValue(prefab, icon) && NuvraEngine::Object::op_Implicit(icon))
        NuvraEngine::Object::Destroy(icon);
    // Both maps drop the prefab together, even if its clone was already gone. A leftover count
    // would make the next add raise a number without showing an icon.
    attachments->Remove(prefab);
    attachedObjects->Remove(prefab);
    LayoutHeadIcons();
}

// Must run after each change to attachedObjects, because every position depends on the total
// count.
void EnemyCharacter::LayoutHeadIcons()
{
    const Vector3 base = HeadIconBase(this);
    const Vector3 offset = CameraOffset();
    // The camera offset turned a quarter turn in the ground plane, which runs across the view. The
    // default offset (0, 1, -1) gives (-1, 0, 0); leaving out the height keeps the row level.
    const Vector3 direction = Vector3(offset.z, 0.0f, -offset.x).get_normalized();
    const int32_t count = attachedObjects->get_Count();
    for (int32_t at = 0; at < count; ++at)
    {
        GameObject* icon = attachedObjects->GetValueAt(at);
        // A destroyed icon still counts as a place, so the others keep their spacing around the
        // gap.
        if (!NuvraEngine::Object::op_Implicit(icon))
            continue;
        // Icons stand one unit apart, centred on the base: three land at -1, 0 and 1, two at -0.5
        // and 0.5.
        icon->get_transform()->set_position(base + direction * (static_cast<float>(at) - (count - 1) * 0.5f));
        Realign(icon);
    }
}

// Nothing is counted or merged here: the same prefab added twice gives two clones. The prefab's
// own rotation is kept, while its position is replaced by the layout.
void EnemyCharacter::AddStackIcon(GameObject* prefab)
{
    if (!NuvraEngine::Object::op_Implicit(prefab))
        return;
    Transform* own = prefab->get_transform();
    spawnedObjects->Add(CloneUnder(prefab, own->get_position(), own->get_rotation(), IconParent(this), 1.0f));
    LayoutStackIcons();
}

// Removal takes no prefab: the icon added first goes, whichever effect asked for it. An empty list
// is left alone.
void EnemyCharacter::RemoveStackIcon()
{
    if (spawnedObjects->GetCount() == 0)
        return;
    GameObject* oldest = (*spawnedObjects)[0];
    if (NuvraEngine::Object::op_Implicit(oldest))
        NuvraEngine::Object::Destroy(oldest);
    // The entry goes even when its object was already destroyed; the layout then moves the
    // remaining icons one step towards the base.
    ListRemoveAt(spawnedObjects, 0);
    LayoutStackIcons();
}

void EnemyCharacter::LayoutStackIcons()
{
    Transform* gauge = GaugeTransform(this);
    const Vector3 anchor = (gauge != nullptr ? gauge : get_transform())->get_position();
    // Unlike the head row, the gauge offset is added here even without a gauge. With one, the line
    // starts 0.1 above the head icons' height.
    const Vector3 base(anchor.x, anchor.y + GaugeOffset(this) + 0.45f, anchor.z);
    // Normalising drops the camera's distance, so the step is 0.66 units at any zoom. The first
    // icon sits on the base and the third 1.32 units along the line.
    const Vector3 direction = (Quaternion::Euler(60.0f, 90.0f, 0.0f) * CameraOffset()).get_normalized() * 0.66f;
    for (int32_t at = 0; at < spawnedObjects->GetCount(); ++at)
    {
        GameObject* icon = (*spawnedObjects)[at];
        if (!NuvraEngine::Object::op_Implicit(icon))
            continue;
        icon->get_transform()->set_position(base + direction * static_cast<float>(at));
        Realign(icon);
    }
}

// Slot n belongs to renderer n, with null for a missing renderer, so the renderers must keep their
// order until the restore. Without renderers the array is empty, not null.
System::ArrayOf<NuvraEngine::Material*>* EnemyCharacter::CaptureRendererMaterials()
{
    const int32_t count = renderers != nullptr ? renderers->GetCount() : 0;
    auto* saved = Nuvra::Vorpex::NewArray<NuvraEngine::Material*>(count);
    for (int32_t at = 0; at < count; ++at)
    {
        NuvraEngine::Renderer* renderer = (*renderers)[at];
        (*saved)[at] = NuvraEngine::Object::op_Implicit(renderer) ? renderer->get_sharedMaterial() : nullptr;
    }
    return saved;
}

// Nothing is saved here, so the materials must be captured before this call if they are to come
// back.
void EnemyCharacter::SetRendererMaterial(NuvraEngine::Material* material)
{
    for (int32_t at = 0; renderers != nullptr && at < renderers->GetCount(); ++at)
    {
        NuvraEngine::Renderer* renderer = (*renderers)[at];
        if (!NuvraEngine::Object::op_Implicit(renderer))
            continue;
        renderer->set_material(material);
        // The colour is set on the material read back from the renderer, which is checked because
        // the material passed in may be null.
        if (NuvraEngine::Material* shown = renderer->get_material(); NuvraEngine::Object::op_Implicit(shown))
            shown->set_color(NuvraEngine::Color::get_white());
    }
}

void EnemyCharacter::RestoreRendererMaterials(System::ArrayOf<NuvraEngine::Material*>* materials)
{
    if (materials == nullptr || renderers == nullptr)
        return;
    // The shorter length wins: with three saved materials and five renderers, the last two keep
    // what they wear.
    const int32_t count = std::min(renderers->GetCount(), materials->GetLength());
    for (int32_t at = 0; at < count; ++at)
    {
        NuvraEngine::Renderer* renderer = (*renderers)[at];
        if (!NuvraEngine::Object::op_Implicit(renderer))
            continue;
        // Colours are not part of the capture, so a restored material is set to white as well.
        renderer->set_material((*materials)[at]);
        if (NuvraEngine::Material* shown = renderer->get_material(); NuvraEngine::Object::op_Implicit(shown))
            shown->set_color(NuvraEngine::Color::get_white());
    }
}
} // namespace Game
