/*
 * Turns an upgrade id into a model name and a variant, places a copy of the matching prefab and
 * puts two materials on it. ShowForUpgrade feeds ShowModel, which replaces the current copy
 * through PlaceModel and ends in ApplyMaterials. The locked flag is read only there, so it has to
 * be set before a model is shown, or ApplyMaterials called again after changing it.
 */
#include "Game/UI/Screens/CardModelPreview.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using Nuvra::Vorpex::StringToUtf8;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

std::string Utf8(System::String* text)
{
    return text != nullptr ? std::string(StringToUtf8(text).c_str()) : std::string();
}
} // namespace

void CardModelPreview::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    models = Nuvra::Vorpex::New<System::Collections::Generic::List<GameObject*>>();
}

int32_t CardModelPreview::VariantOf(int32_t id)
{
    // In C++ the remainder takes the sign of the dividend, so a negative id needs the shift: -13
    // gives -3 and then 7, while 13 gives 3.
    const int32_t rest = id % 10;
    return rest < 0 ? rest + 10 : rest;
}

System::String* CardModelPreview::ModelNameFor(int32_t id)
{
    // Only the tens digit counts and its sign is dropped, so -13 and 13 both give 1 and the name
    // UpgradeModel1.
    const int32_t tens = (id / 10) % 10;
    return NewString((std::string(kModelPrefix) + std::to_string(tens < 0 ? -tens : tens)).c_str());
}

void CardModelPreview::ShowForUpgrade(int32_t id)
{
    ShowModel(ModelNameFor(id), VariantOf(id));
}

void CardModelPreview::ShowModel(System::String* name, int32_t newVariant)
{
    if (Obj<GameObject>(currentModel))
        NuvraEngine::Object::Destroy(currentModel);
    // Cleared before the search, because the check after the loop reads a null here as no copy
    // placed.
    currentModel = nullptr;
    const std::string wanted = Utf8(name);
    const int32_t count = models != nullptr ? models->GetCount() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        GameObject* prefab = (*models)[i];
        if (Obj<GameObject>(prefab) && Utf8(prefab->get_name()) == wanted)
        {
            PlaceModel(prefab);
            break;
        }
    }
    // Reached both when no name matched and when the matching prefab could not be copied. With an
    // empty list there is nothing to fall back on and currentModel stays null.
    if (!Obj<GameObject>(currentModel))
    {
        NuvraEngine::Debug::LogError(NewString((std::string(kMissingModelError) + wanted).c_str()), this);
        if (count > 0 && Obj<GameObject>((*models)[0]))
            PlaceModel((*models)[0]);
    }
    // Stored first, since ApplyMaterials chooses the pair from this field.
    variant = newVariant;
    ApplyMaterials();
}

void CardModelPreview::PlaceModel(GameObject* prefab)
{
    NuvraEngine::Transform* at = Obj<NuvraEngine::Transform>(anchor) ? anchor : get_transform();
    // The position comes from the anchor but the rotation from the prefab itself.
    auto* copy = static_cast<GameObject*>(
        NuvraEngine::Object::Instantiate(prefab, at->get_position(), prefab->get_transform()->get_rotation()));
    if (!Obj<GameObject>(copy))
        return;
    copy->get_transform()->set_parent(at);
    copy->get_transform()->set_localScale(NuvraEngine::Vector3(1.0f, 1.0f, 1.0f));
    currentModel = copy;
}

void CardModelPreview::ApplyMaterials()
{
    if (!Obj<GameObject>(currentModel))
        return;
    auto* renderer = currentModel->GetComponentInChildren<NuvraEngine::Renderer>(true);
    if (!Obj<NuvraEngine::Renderer>(renderer))
        return;
    auto* pair = Nuvra::Vorpex::NewArray<NuvraEngine::Material*>(2);
    // Locked wins over the variant. Otherwise only 2 and 3 have pairs of their own: id -13,
    // variant 7, gets the default pair.
    if (locked)
        (*pair)[0] = lockedFirst, (*pair)[1] = lockedSecond;
    else if (variant == 2)
        (*pair)[0] = variantTwoFirst, (*pair)[1] = variantTwoSecond;
    else if (variant == 3)
        (*pair)[0] = variantThreeFirst, (*pair)[1] = variantThreeSecond;
    else
        (*pair)[0] = defaultFirst, (*pair)[1] = defaultSecond;
    renderer->set_materials(pair);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CardModelPreview, "Game", "CardModelPreview", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(anchor, kFieldPublic)
    VORPEX_FIELD(currentModel, kFieldPublic)
    VORPEX_FIELD(models, kFieldPublic)
    VORPEX_FIELD(defaultFirst, kFieldPublic)
    VORPEX_FIELD(variantTwoFirst, kFieldPublic)
    VORPEX_FIELD(variantThreeFirst, kFieldPublic)
    VORPEX_FIELD(lockedFirst, kFieldPublic)
    VORPEX_FIELD(defaultSecond, kFieldPublic)
    VORPEX_FIELD(variantTwoSecond, kFieldPublic)
    VORPEX_FIELD(variantThreeSecond, kFieldPublic)
    VORPEX_FIELD(lockedSecond, kFieldPublic)
    VORPEX_FIELD(variant, kFieldPublic)
    VORPEX_FIELD(locked, kFieldPublic)
    VORPEX_METHOD(ShowForUpgrade)
    VORPEX_METHOD(ShowModel)
    VORPEX_METHOD(ApplyMaterials)
    VORPEX_METHOD(SetRevealed)
VORPEX_END_CLASS()
