#pragma once
// VariantDrop: the base of the drops that come in variants (cards of a
// kind, say), each variant shown by its own model from a list. The
// spawner sets the variant right after spawning, so the model is chosen
// in the late spawn hook.
//
//   drop->SetVariant(2);   // a concrete class also sets the spawner kind
//
// A variant without a model logs an error and finishes the drop at once:
// it disappears without granting anything.

#include "Game/Progression/Pickups/Drop.h"
#include "Game/Progression/Pickups/Meshes.h"

namespace NuvraEngine
{
class Material;
class Transform;
}

namespace Game
{
class VariantDrop : public Drop
{
    VORPEX_CLASS(VariantDrop, Drop)
public:
    using MeshList = System::Collections::Generic::List<Meshes*>;

    // The first entry of Models for DropVariant made the shown model, under
    // ModelParent with the given material; false (after the error and
    // Finish) when there is none.
    bool ShowVariantModel(NuvraEngine::Material* material);
    void DestroyModel();

    // Serialized.
    int32_t DropVariant;
    MeshList* Models;
    NuvraEngine::Transform* ModelParent;
    NuvraEngine::Material* MaterialA;
    NuvraEngine::Material* MaterialB;
    // Run time.
    NuvraEngine::GameObject* ModelInstance;
};
} // namespace Game
