// The body's material from two override stacks over the default material,
// the body's visibility and the selected skin.

#include "Game/Player/PlayerCharacter.h"

#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "ScriptingAPI/Coroutine.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressTracker.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Texture.h"

#include <cstdio>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Material;

namespace
{
// Creates the list on first use and writes it back through the reference, so the field itself is
// filled and the result is never null.
template <class T>
System::Collections::Generic::List<T>* Ensure(System::Collections::Generic::List<T>*& list)
{
    if (list == nullptr)
        list = Nuvra::Vorpex::New<System::Collections::Generic::List<T>>();
    return list;
}

// Takes out the copy nearest the bottom and does nothing when the material is not there. From [A,
// B, A], removing A leaves [B, A], so A still shows.
void RemoveFirst(System::Collections::Generic::List<Material*>* stack, Material* material)
{
    const int32_t index = ListIndexOf(stack, material);
    if (index >= 0)
        ListRemoveAt(stack, index);
}

// The top of a stack once destroyed materials are dropped off it, or null.
Material* LiveTop(System::Collections::Generic::List<Material*>* stack)
{
    // Only the top is checked: a destroyed material lower down stays in the list until those above
    // it are gone.
    while (stack->GetCount() > 0)
    {
        Material* top = (*stack)[stack->GetCount() - 1];
        if (NuvraEngine::Object::op_Implicit(top))
            return top;
        ListRemoveAt(stack, stack->GetCount() - 1);
    }
    return nullptr;
}
} // namespace

// The latest push shows, and a material pushed twice has two entries. With seconds at zero or
// below, the entry stays until RemovePriorityMaterial takes it.
void PlayerCharacter::PushPriorityMaterial(Material* material, float seconds)
{
    Ensure(priorityMaterialStack)->Add(material);
    if (seconds > 0.0f)
        StartCoroutine(RemoveMaterialAfter(priorityMaterialStack, material, seconds));
    RefreshMaterial();
}

void PlayerCharacter::RemovePriorityMaterial(Material* material)
{
    RemoveFirst(Ensure(priorityMaterialStack), material);
    RefreshMaterial();
}

void PlayerCharacter::PushMaterial(Material* material, float seconds)
{
    Ensure(materialStack)->Add(material);
    if (seconds > 0.0f)
        StartCoroutine(RemoveMaterialAfter(materialStack, material, seconds));
    RefreshMaterial();
}

void PlayerCharacter::RemoveMaterial(Material* material)
{
    RemoveFirst(Ensure(materialStack), material);
    RefreshMaterial();
}

// Keeps the list it was given and does not read the field again, so the stack object must stay the
// same one; Ensure replaces only a null. A material pushed for 5 s and at once again for 2 s loses
// one entry at 2 s and the other at 5 s, so it shows for the longer time.
Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::RemoveMaterialAfter(MaterialList* stack, Material* material,
                                                                     float seconds)
{
    co_yield ScreenTimeUtil::WaitConsoleSeconds(seconds);
    // Whatever copy is first now: one removed by hand meanwhile is not
    // taken twice, a later push of the same material is.
    RemoveFirst(stack, material);
    RefreshMaterial();
}

void PlayerCharacter::RefreshMaterial()
{
    // Both lists must exist before LiveTop, which reads its stack without a null check.
    Ensure(priorityMaterialStack);
    Ensure(materialStack);
    if (Material* top = LiveTop(priorityMaterialStack))
    {
        ApplyMaterial(top, true);
        return;
    }
    if (LiveTop(materialStack) == nullptr)
    {
        if (!NuvraEngine::Object::op_Implicit(defaultMaterial))
        {
            NuvraEngine::Debug::LogError(NewString("The player has no default material to show."));
            return;
        }
        // The default goes in as an ordinary entry once the stack has run empty, so later pushes
        // lie above it and their removal uncovers it again.
        materialStack->Add(defaultMaterial);
    }
    ApplyMaterial(LiveTop(materialStack), false);
}

void PlayerCharacter::ApplyMaterial(Material* material, bool fromPriorityStack)
{
    // Having no renderers is logged but does not stop the call: OnMaterialChanged still runs at
    // the end.
    if (bodyRenderers == nullptr || bodyRenderers->GetCount() == 0)
        NuvraEngine::Debug::LogError(NewString("The player has no body renderers to show its material on."));
    for (int32_t index = 0; bodyRenderers != nullptr && index < bodyRenderers->GetCount(); ++index)
    {
        // A part's renderer can go before the player when its scene unloads.
        auto* renderer = dynamic_cast<NuvraEngine::Renderer*>((*bodyRenderers)[index]);
        if (!NuvraEngine::Object::op_Implicit(renderer))
            continue;
        // The installed materials themselves: the body shows the stack's
        // material, not a per-renderer copy of it.
        System::ArrayOf<Material*>* slots = renderer->get_sharedMaterials();
        // One slot takes the material; two keep their second; any other
        // count is a renderer this code does not dress.
        if (slots == nullptr || (slots->GetLength() != 1 && slots->GetLength() != 2))
            continue;
        System::ArrayOf<Material*>* dressed = Nuvra::Vorpex::NewArray<Material*>(slots->GetLength());
        (*dressed)[0] = material;
        // For a material M, a renderer holding [A, B] ends up with [M, B].
        if (slots->GetLength() == 2)
            (*dressed)[1] = (*slots)[1];
        renderer->set_materials(dressed);
    }
    OnMaterialChanged(material, fromPriorityStack);
}

// The list is cleared first, so a second call does not enter the same renderers twice. A part
// without a renderer on its own object is left out here, though SetBodyVisible still switches it.
void PlayerCharacter::FindBodyRenderers()
{
    Ensure(bodyRenderers)->Clear();
    for (int32_t index = 0; bodyParts != nullptr && index < bodyParts->GetCount(); ++index)
    {
        NuvraEngine::GameObject* part = (*bodyParts)[index];
        if (!NuvraEngine::Object::op_Implicit(part))
            continue;
        NuvraEngine::Renderer* renderer = part->GetComponent<NuvraEngine::Renderer>();
        if (NuvraEngine::Object::op_Implicit(renderer))
            bodyRenderers->Add(renderer);
    }
}

void PlayerCharacter::SetBodyVisible(bool visible)
{
    SetHoverVisuals(visible);
    for (int32_t index = 0; bodyParts != nullptr && index < bodyParts->GetCount(); ++index)
    {
        // A part can go before the player when its scene unloads.
        if (NuvraEngine::GameObject* part = (*bodyParts)[index]; NuvraEngine::Object::op_Implicit(part))
            part->SetActive(visible);
    }
    OnBodyVisibilityChanged(visible);
}

// Switching on takes effect only while HoverActive() agrees; switching off needs no such
// condition.
void PlayerCharacter::SetHoverVisuals(bool on)
{
    const bool shown = on && HoverActive();
    if (NuvraEngine::Object::op_Implicit(hoverVisualA))
        hoverVisualA->SetActive(shown);
    if (NuvraEngine::Object::op_Implicit(hoverVisualB))
        hoverVisualB->SetActive(shown);
}

// Wraps an index from outside the range: with 4 skins, -6 becomes -2 after the first remainder and
// then 2, while 9 becomes 1.
void PlayerCharacter::SelectSkin(int32_t index)
{
    if (skinTextures == nullptr || skinTextures->GetCount() == 0)
        return;
    const int32_t n = skinTextures->GetCount();
    // The remainder of a negative index is negative: fold it in again.
    StoreSkin(((index + n) % n + n) % n);
}

void PlayerCharacter::NextSkin()
{
    if (skinTextures != nullptr && skinTextures->GetCount() > 0)
        StoreSkin((skinIndex + 1) % skinTextures->GetCount());
}

void PlayerCharacter::PreviousSkin()
{
    // Adding the count less one steps back without going negative: from skin 0 of 4, (0 + 4 - 1) %
    // 4 is 3.
    if (skinTextures != nullptr && skinTextures->GetCount() > 0)
        StoreSkin((skinIndex + skinTextures->GetCount() - 1) % skinTextures->GetCount());
}

namespace
{
// Falls back to the registry's manager when the player has none of its own. The result can still
// be null, which both callers treat as a locked skin set.
AchievementManager* RanksOf(AchievementManager* own)
{
    if (own == nullptr && EntityRegistry::get_Instance() != nullptr)
        return EntityRegistry::get_Instance()->get_AchievementManager();
    return own;
}

System::String* SkinKey(int32_t character)
{
    char key[32];
    std::snprintf(key, sizeof key, "Skin%d", character);
    return NewString(key);
}
} // namespace

// The index must lie within a non-empty skinTextures, which the callers check. While the skin set
// is locked the choice becomes 0, and that 0 is saved over the earlier one.
void PlayerCharacter::StoreSkin(int32_t index)
{
    AchievementManager* manager = RanksOf(achievementManager);
    skinIndex = manager != nullptr && manager->IsSkinSetUnlocked(characterIndex) ? index : 0;
    // The texture changes on the default material itself, so a body showing that material needs no
    // RefreshMaterial.
    if (NuvraEngine::Object::op_Implicit(defaultMaterial))
        defaultMaterial->set_mainTexture((*skinTextures)[skinIndex]);
    SaveStore::SetInt(SkinKey(characterIndex), skinIndex, false);
}

// Goes by the saved skin of this character, not by skinIndex. A run with skin 0 or with a locked
// set does not count.
void PlayerCharacter::RecordSkinRun()
{
    AchievementManager* manager = RanksOf(achievementManager);
    if (manager == nullptr || !manager->IsSkinSetUnlocked(characterIndex) ||
        SaveStore::GetInt(SkinKey(characterIndex), 0, false) == 0)
        return;
    ProgressTracker::AddToStat(NewString(kSkinRunsStat), 1);
}
} // namespace Game
