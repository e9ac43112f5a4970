/*
 * Answers a component's name, active state and messages through its owning game object, reached by
 * the single m_GameObject reference. Each of these paths tests the reference first, since a
 * component may be detached. The owner also keeps its own component list, so the link has two
 * sides; CheckConsistency restores the list side from the reference.
 */
#include "Runtime/Objects/Component.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/UnusedAssetCollection.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra
{
Component::Component(MemLabel label, ObjectCreationMode mode) : EditorExtension(label, mode)
{
}

Component::~Component() = default;

bool Component::IsActive() const
{
    const GameObject* gameObject = m_GameObject.Get();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

void Component::CheckConsistency()
{
    GameObject* gameObject = m_GameObject.Get();
    // A detached component has no list to be missing from, so it is left as it is.
    if (gameObject == nullptr || gameObject->GetComponentIndex(this) != -1)
        return;
    ErrorStringObject(FormatString("CheckConsistency: GameObject does not reference component %s. Fixing.",
                                   GetClassNameOfObject(*this))
                          .c_str(),
                      gameObject->GetInstanceID());
    gameObject->AddComponentInternal(this);
}

const char* Component::GetName() const
{
    const GameObject* gameObject = m_GameObject.Get();
    return gameObject != nullptr ? gameObject->GetName() : GetClassName(GetClassID());
}

// Siblings share the owner's name: adding "(Clone)" to a copied component renames its whole game
// object.
void Component::SetName(const char* name)
{
    if (GameObject* gameObject = m_GameObject.Get())
        gameObject->SetName(name);
}

void Component::SendMessageToGameObject(const MessageIdentifier& message, const MessageData& data)
{
    if (GameObject* gameObject = m_GameObject.Get())
        gameObject->SendMessageAny(message, data);
}

void Component::MarkGameObject(GenericSlowGarbageCollector& collector) const
{
    collector.MarkInstanceID(m_GameObject.GetInstanceID());
}

template <class TransferFunction>
void Component::Transfer(TransferFunction& transfer)
{
    // Base fields come first, and reading must follow the same order and flags as writing. Were
    // the owner copied too, a component cloned alone would point at the source's game object,
    // whose list does not hold it.
    Super::Transfer(transfer);
    // A copy between live objects keeps the copy's own owner.
    if ((transfer.GetFlags() & kTransferCopyLiveObjects) == 0)
        transfer.Transfer(m_GameObject, "m_GameObject", kMetaOwnerLink);
}

NUVRA_IMPLEMENT_OBJECT_CLASS(Component)
} // namespace Nuvra
