/*
 * Keeps one upgrade model on show, destroying the old object on each show call, and dresses it
 * with two materials. ShowUpgrade turns an id into a key and a digit and passes both to ShowModel,
 * which finds the record, builds the model under the anchor and ends in ApplyMaterials. That last
 * step reads only stored state, so it can be called alone after Greyed changes, while Greyed set
 * before a show call takes effect within it.
 */
#include "Game/Run/Shop/UpgradeModelDisplay.h"

#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

namespace
{
std::string Text(System::String* text)
{
    return text != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) : std::string();
}
} // namespace

// For 72 the digit is 2. For -3, C++ gives -3 % 10 = -3, adding 10 makes 7, and the second
// remainder leaves 7.
void UpgradeModelDisplay::ShowUpgrade(int32_t upgradeId)
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    UpgradeSlotTable* table = Obj<UpgradeManager>(manager) ? manager->slotTable : nullptr;
    System::String* key = table != nullptr ? table->GetIdForCode(upgradeId) : NewString("");
    // The last decimal digit, kept in 0..9 for a negative id as well.
    ShowModel(key, ((upgradeId % 10) + 10) % 10);
}

void UpgradeModelDisplay::ShowModel(System::String* key, int32_t variant)
{
    if (Obj<GameObject>(CurrentModel))
        NuvraEngine::Object::Destroy(CurrentModel);
    // Cleared even when no new model gets built below, so ApplyMaterials returns early instead of
    // reaching for a destroyed object.
    CurrentModel = nullptr;

    Meshes* chosen = nullptr;
    const std::string wanted = Text(key);
    for (int32_t at = 0; Models != nullptr && at < Models->GetCount() && chosen == nullptr; ++at)
    {
        Meshes* record = (*Models)[at];
        // Records without a key are passed over first, since Text turns null into an empty text
        // that could equal the wanted one. Of two records with the same key the earlier wins.
        if (record != nullptr && record->key != nullptr && Text(record->key) == wanted)
            chosen = record;
    }
    if (chosen == nullptr)
    {
        NuvraEngine::Debug::LogError(NewString((kMissingModelPrefix + wanted).c_str()), this);
        if (Models != nullptr && Models->GetCount() > 0)
            chosen = (*Models)[0];
    }
    NuvraEngine::Transform* anchor = Obj<NuvraEngine::Transform>(ModelAnchor) ? ModelAnchor : get_transform();
    if (chosen != nullptr && Obj<GameObject>(chosen->mesh))
    {
        GameObject* prefab = chosen->mesh;
        // Placed at the anchor's position but turned as the prefab is, not as the anchor is.
        auto* model = NuvraEngine::CheckedCastTo<GameObject>(NuvraEngine::Object::Instantiate(
            prefab, anchor->get_position(), prefab->get_transform()->get_rotation()));
        if (Obj<GameObject>(model))
        {
            model->get_transform()->set_parent(anchor);
            // Set after parenting, because a local scale is relative to the parent: the model ends
            // up at the anchor's own scale.
            model->get_transform()->set_localScale(NuvraEngine::Vector3(1.0f, 1.0f, 1.0f));
            CurrentModel = model;
        }
    }
    Variant = variant;
    ApplyMaterials();
}

void UpgradeModelDisplay::ApplyMaterials()
{
    if (!Obj<GameObject>(CurrentModel))
        return;
    auto* renderer = CurrentModel->GetComponentInChildren<NuvraEngine::Renderer>();
    if (!Obj<NuvraEngine::Renderer>(renderer))
        return;
    // The default pair serves each digit other than 2 and 3, such as 0, 1 or 7. Greyed is tested
    // first, so it overrides the level pairs.
    NuvraEngine::Material* first = FirstDefault;
    NuvraEngine::Material* second = SecondDefault;
    if (Greyed)
    {
        first = FirstGreyed;
        second = SecondGreyed;
    }
    else if (Variant == 2)
    {
        first = FirstLevel2;
        second = SecondLevel2;
    }
    else if (Variant == 3)
    {
        first = FirstLevel3;
        second = SecondLevel3;
    }
    System::ArrayOf<NuvraEngine::Material*>* pair = Nuvra::Vorpex::NewArray<NuvraEngine::Material*>(2);
    (*pair)[0] = first;
    (*pair)[1] = second;
    renderer->set_materials(pair);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::UpgradeModelDisplay, "Game", "UpgradeModelDisplay", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(ModelAnchor, kFieldPublic)
    VORPEX_FIELD(CurrentModel, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(Models, kFieldPublic)
    VORPEX_FIELD(FirstDefault, kFieldPublic)
    VORPEX_FIELD(FirstLevel2, kFieldPublic)
    VORPEX_FIELD(FirstLevel3, kFieldPublic)
    VORPEX_FIELD(FirstGreyed, kFieldPublic)
    VORPEX_FIELD(SecondDefault, kFieldPublic)
    VORPEX_FIELD(SecondLevel2, kFieldPublic)
    VORPEX_FIELD(SecondLevel3, kFieldPublic)
    VORPEX_FIELD(SecondGreyed, kFieldPublic)
    VORPEX_FIELD(Variant, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(Greyed, kFieldPublic | kFieldNotSerialized)
    VORPEX_METHOD(ShowUpgrade)
    VORPEX_METHOD(ShowModel)
    VORPEX_METHOD(ApplyMaterials)
VORPEX_END_CLASS()
