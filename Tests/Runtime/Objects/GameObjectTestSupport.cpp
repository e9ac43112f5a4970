/*
 * Builds and tears down game objects directly for the tests, and records what happens to
 * components in one global list. Recording components and RecordMessage append to that list in
 * call order, and a MessageTableScope empties it when it begins and when it ends. RecordMessage
 * asks the message handler for names, so it needs a scope to be alive.
 */
#include "Tests/Runtime/Objects/GameObjectTestSupport.h"

#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/RuntimeScene.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra::Testing
{
std::vector<ComponentEvent> g_ComponentEvents;

// The event is stored before the hook runs, so whatever the hook sets off is listed after its
// cause. Component's own version is not called.
void RecordingComponent::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    g_ComponentEvents.push_back({"awake", this, mode, nullptr});
    if (m_OnAwake)
        m_OnAwake(*this);
}

void RecordingComponent::Deactivate(DeactivateOperation operation)
{
    g_ComponentEvents.push_back({"deactivate", this, operation, nullptr});
    if (m_OnDeactivate)
        m_OnDeactivate(*this);
}

// The generated Transfer passes on the base class's fields only, so members such as m_Enabled and
// the hooks are not stored.
#define NUVRA_TEST_COMPONENT_IMPLEMENTATION(Name)                                                         \
    template <class TransferFunction>                                                                      \
    void Name::Transfer(TransferFunction& transfer)                                                        \
    {                                                                                                      \
        Super::Transfer(transfer);                                                                         \
    }                                                                                                      \
    NUVRA_IMPLEMENT_OBJECT_CLASS(Name)

NUVRA_TEST_COMPONENT_IMPLEMENTATION(RecordingComponent)
NUVRA_TEST_COMPONENT_IMPLEMENTATION(RecordingCollider)
NUVRA_TEST_COMPONENT_IMPLEMENTATION(FakeScriptComponent)

GameObject* MakeGameObject(const char* name, std::initializer_list<Component*> components, bool active)
{
    GameObject* gameObject = MakeObject<GameObject>();
    gameObject->SetName(name);
    for (Component* component : components)
        gameObject->AddComponentInternal(component);
    // Comes last, so every component is attached by the time the object becomes active.
    if (active)
        gameObject->SetActive(true);
    return gameObject;
}

// Destroys only what this object lists. Game objects of child transforms survive, with their
// parent set to null.
void DestroyGameObject(GameObject* gameObject)
{
    if (gameObject == nullptr)
        return;
    gameObject->MarkBeingDestroyed();
    // Copied first because the container is emptied before the components are destroyed.
    std::vector<Component*> components;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        components.push_back(gameObject->GetComponentPtrAtIndex(i));
    gameObject->GetComponentContainerInternal().clear();
    for (Component* component : components)
    {
        if (component == nullptr)
            continue;
        if (auto* transform = dynamic_cast<Transform*>(component))
        {
            // Unlink both ways so no destroyed transform is left referenced.
            if (Transform* father = transform->GetParent())
                father->RemoveChild(transform);
            transform->SetParentInternal(nullptr);
            for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
                transform->GetChild(i).SetParentInternal(nullptr);
            transform->GetChildrenInternal().clear();
        }
        component->SetGameObjectInternal(nullptr);
        DestroySingleObject(component);
    }
    DestroySingleObject(gameObject);
}

// Does not remove the child from an earlier father, so link a child only once.
void LinkTransform(Transform& child, Transform& father)
{
    child.SetParentInternal(&father);
    father.GetChildrenInternal().push_back(ImmediatePtr<Transform>(&child));
}

void RecordMessage(Object& receiver, int32_t messageID, const MessageData& data)
{
    const MessageHandler& handler = GetMessageHandler();
    // Types strictly between 0 and kMessageParameterInt are read as objects; for others the
    // recorded object is null.
    const bool carriesObject = data.m_Type > 0 && data.m_Type < kMessageParameterInt;
    g_ComponentEvents.push_back({handler.GetMessageName(messageID), &receiver,
                                 data.m_Type == kMessageParameterInt ? data.GetInt() : 0,
                                 carriesObject ? data.GetObject() : nullptr});
}

MessageTableScope::MessageTableScope(const std::function<void()>& registerHandlers)
{
    g_ComponentEvents.clear();
    GameObject::InitializeClass();
    CreateMessageHandler();
    // Handlers have to be registered after the message handler is created and before the table is
    // built.
    if (registerHandlers)
        registerHandlers();
    BuildMessageTable();
}

MessageTableScope::~MessageTableScope()
{
    // Releases the active lists and the message table.
    GameObject::CleanupClass();
    // Check recorded events before the scope ends.
    g_ComponentEvents.clear();
}

// Every root needs a game object, as its pointer is used unchecked.
std::vector<std::string> SceneRootNames(RuntimeScene& scene)
{
    dynamic_array<Transform*> roots(kMemTempAlloc);
    scene.GetRootTransforms(roots);
    std::vector<std::string> names;
    for (Transform* root : roots)
        names.push_back(root->GetGameObjectPtr()->GetName());
    return names;
}
} // namespace Nuvra::Testing
