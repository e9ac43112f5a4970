/*
 * Builds the visible model of a drop from its variant number and keeps the instance so that a
 * later call can replace it. A derived drop calls ShowVariantModel with the material it wants and
 * gets back whether a model is now in place. It also registers the model entry type, whose variant
 * number is what the lookup here compares.
 */
#include "Game/Progression/Pickups/VariantDrop.h"

#include "Platform/Vorpex/ClassRegistration.h"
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
using NuvraEngine::Obj;

void VariantDrop::DestroyModel()
{
    if (Obj<NuvraEngine::GameObject>(ModelInstance))
        NuvraEngine::Object::Destroy(ModelInstance);
    // Cleared so that a repeated call does not destroy the same instance twice.
    ModelInstance = nullptr;
}

bool VariantDrop::ShowVariantModel(NuvraEngine::Material* material)
{
    Meshes* found = nullptr;
    // A missing list skips the loop and ends in the same error path as a variant that is not
    // listed.
    for (int32_t at = 0; Models != nullptr && at < Models->GetCount(); ++at)
    {
        Meshes* entry = (*Models)[at];
        if (entry != nullptr && entry->variant == DropVariant)
        {
            found = entry;
            break;
        }
    }
    // The search stopped at the first entry for the variant, so one without a mesh fails here even
    // if a later entry has one.
    if (found == nullptr || !Obj<NuvraEngine::GameObject>(found->mesh))
    {
        const std::string line = "Drop: no model for variant " + std::to_string(DropVariant) + " of this drop";
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(line.c_str()), this);
        // The drop is already finished when false comes back, so a caller should not go on setting
        // it up.
        Finish();
        return false;
    }
    // Runs only once a replacement prefab is known to exist.
    DestroyModel();
    NuvraEngine::Transform* parent = Obj<NuvraEngine::Transform>(ModelParent) ? ModelParent : get_transform();
    auto* model = NuvraEngine::CheckedCastTo<NuvraEngine::GameObject>(NuvraEngine::Object::Instantiate(found->mesh));
    NuvraEngine::Transform* placed = model->get_transform();
    // The parent is set before the local values, which are relative to it.
    placed->set_parent(parent);
    placed->set_localPosition(NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
    placed->set_localRotation(NuvraEngine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    placed->set_localScale(NuvraEngine::Vector3(1.0f, 1.0f, 1.0f));
    // Looks for the renderer on the model's root object only. Without one, or without a material,
    // the prefab keeps its own look.
    if (NuvraEngine::Renderer* renderer = model->GetComponent<NuvraEngine::Renderer>();
        Obj<NuvraEngine::Renderer>(renderer) && Obj<NuvraEngine::Material>(material))
        renderer->set_material(material);
    ModelInstance = model;
    return true;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::Meshes, "Game", "Meshes", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(variant, kFieldPublic)
    VORPEX_FIELD(mesh, kFieldPublic)
    VORPEX_FIELD(key, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::VariantDrop, "Game", "VariantDrop", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(DropVariant, kFieldPublic)
    VORPEX_FIELD(Models, kFieldPublic)
    VORPEX_FIELD(ModelParent, kFieldPublic)
    VORPEX_FIELD(MaterialA, kFieldPublic)
    VORPEX_FIELD(MaterialB, kFieldPublic)
    VORPEX_FIELD(ModelInstance, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
