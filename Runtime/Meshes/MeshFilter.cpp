/*
 * Holds a game object's mesh reference and passes its instance ID to the MeshRenderer on the same
 * object. The hand-over runs after loading, on SetSharedMesh and whenever a component is added, so
 * either of the two components may arrive first. Without a game object or renderer it does
 * nothing.
 */
#include "Runtime/Meshes/MeshFilter.h"

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Serialize/RenamedFields.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra
{
namespace
{
void HandleDidAddComponent(Object& receiver, int32_t, const MessageData&)
{
    // The added component is not examined: the call looks for a renderer itself and changes
    // nothing if the mesh already matches.
    static_cast<MeshFilter&>(receiver).AssignMeshToRenderer();
}

MeshRenderer* RendererOf(const MeshFilter& filter)
{
    GameObject* gameObject = filter.GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    // The lookup matches the exact class, which is what makes the static_cast valid.
    return static_cast<MeshRenderer*>(gameObject->QueryComponentExactClass(ClassIDs::MeshRenderer));
}
} // namespace

MeshFilter::MeshFilter(MemLabel label, ObjectCreationMode mode) : Component(label, mode) {}

MeshFilter::~MeshFilter() = default;

void MeshFilter::InitializeClass()
{
    // Older data stored the mesh reference as "m_LodMesh".
    RegisterAllowedFieldRename("MeshFilter", "m_LodMesh", "m_Mesh");
    RegisterMessageHandler(ClassIDs::MeshFilter, kOnDidAddComponent, &HandleDidAddComponent, ClassIDs::Component);
}

void MeshFilter::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    AssignMeshToRenderer();
}

Mesh* MeshFilter::GetSharedMesh() const
{
    return m_Mesh.Dereference();
}

void MeshFilter::SetSharedMesh(Mesh* mesh)
{
    m_Mesh = mesh;
    if (MeshRenderer* renderer = RendererOf(*this))
        renderer->SetSharedMesh(m_Mesh.GetInstanceID());
}

void MeshFilter::AssignMeshToRenderer()
{
    MeshRenderer* renderer = RendererOf(*this);
    // Comparing instance IDs needs no loaded mesh and spares the renderer a repeated assignment.
    if (renderer != nullptr && renderer->GetSharedMeshID() != m_Mesh.GetInstanceID())
        renderer->SetSharedMesh(m_Mesh.GetInstanceID());
}

Mesh* MeshFilter::GetInstantiatedMesh()
{
    Mesh* current = GetSharedMesh();
    Mesh* instance = Mesh::GetInstantiatedMesh(current, *this);
    // Going through SetSharedMesh stores the new instance and updates the renderer together.
    if (instance != current)
        SetSharedMesh(instance);
    return instance;
}

template <class TransferFunction> void MeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh", 0x800);
}

NUVRA_IMPLEMENT_OBJECT_CLASS(MeshFilter)
} // namespace Nuvra
