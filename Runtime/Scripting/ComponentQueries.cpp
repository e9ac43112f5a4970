#include "Runtime/Scripting/ComponentQueries.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectList.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/Coroutine.h"
#include "Runtime/Scripting/ScriptAsset.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/Component.h"

namespace Nuvra
{
namespace
{
// The pseudo IDs of the reverse class table start here; they name no engine class.
constexpr int32_t kFirstPseudoClassID = 100000;
// The "MainCamera" entry of the tag table.
constexpr uint32_t kMainCameraTag = 5;
constexpr size_t kInitialMatchCapacity = 10;

enum class SearchKind
{
    kEngine,
    kScript,
    kInterface,
};

struct Search
{
    // Taken once: the registry answers every component's derivation test.
    const ClassRegistry& m_Registry = GetClassRegistry();
    SearchKind m_Kind = SearchKind::kScript;
    ScriptingClassPtr m_Class = nullptr;
    int32_t m_ClassID = -1;
};

Search ClassifyType(ScriptingClassPtr klass)
{
    Search search;
    search.m_Class = klass;
    const int32_t classID = GetClassIDForScriptingClassExact(klass);
    if (classID >= 0 && classID < kFirstPseudoClassID)
    {
        search.m_Kind = SearchKind::kEngine;
        search.m_ClassID = classID;
    }
    else if (ScriptingClassIsInterface(klass))
        search.m_Kind = SearchKind::kInterface;
    return search;
}

ScriptingClassPtr ManagedClassOf(const Component& component, int32_t classID)
{
    if (IsDerivedFrom(classID, ClassIDs::ScriptBehaviour))
        return static_cast<const ScriptBehaviour&>(component).GetScriptClass();
    return GetScriptingClassForClassID(classID);
}

bool IsMatch(const Search& search, const Component& component, int32_t classID)
{
    switch (search.m_Kind)
    {
    case SearchKind::kEngine:
        return search.m_Registry.IsDerivedFrom(classID, search.m_ClassID);
    case SearchKind::kScript:
    {
        if (!search.m_Registry.IsDerivedFrom(classID, ClassIDs::ScriptBehaviour))
            return false;
        ScriptingClassPtr scriptClass = static_cast<const ScriptBehaviour&>(component).GetScriptClass();
        return scriptClass != nullptr &&
               (scriptClass == search.m_Class || ScriptingClassDerivesFrom(scriptClass, search.m_Class));
    }
    case SearchKind::kInterface:
    {
        ScriptingClassPtr managed = ManagedClassOf(component, classID);
        return managed != nullptr && ScriptingClassIsSubclassOf(managed, search.m_Class);
    }
    }
    return false;
}

// What a search keeps: the first match alone (no allocation, the hot path
// of GetComponent) or every match in visiting order.
struct Matches
{
    explicit Matches(bool single) : m_Single(single), m_All(kMemTempAlloc) {}
    // True when a single search is done.
    bool Add(Component* component)
    {
        if (m_Single)
        {
            m_First = component;
            return true;
        }
        if (m_All.capacity() == 0)
            m_All.reserve(kInitialMatchCapacity);
        m_All.push_back(component);
        return false;
    }

    bool m_Single;
    Component* m_First = nullptr;
    dynamic_array<Component*> m_All;
};

// Collects the matches of one game object; true when a single search is done.
bool SearchGameObject(const GameObject& gameObject, const Search& search, Matches& matches)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component != nullptr && IsMatch(search, *component, gameObject.GetComponentClassIDAtIndex(i)) &&
            matches.Add(component))
            return true;
    }
    return false;
}

// The start object whatever its state, then each child whose own flag is set
// (or every child with includeInactive); a skipped child is not entered.
bool SearchChildren(const GameObject& gameObject, const Search& search, const ComponentQuery& query, Matches& matches)
{
    if (SearchGameObject(gameObject, search, matches))
        return true;
    Transform* transform = gameObject.QueryTransform();
    if (transform == nullptr)
        return false;
    for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
    {
        GameObject* child = transform->GetChild(i).GetGameObjectPtr();
        if (child == nullptr || !(child->IsActive() || query.m_IncludeInactive))
            continue;
        if (SearchChildren(*child, search, query, matches))
            return true;
    }
    return false;
}

void SearchParents(const GameObject& start, const Search& search, const ComponentQuery& query, Matches& matches)
{
    for (const GameObject* gameObject = &start; gameObject != nullptr;)
    {
        if ((gameObject->IsActiveInHierarchy() || query.m_IncludeInactive) &&
            SearchGameObject(*gameObject, search, matches))
            return;
        Transform* transform = gameObject->QueryTransform();
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        gameObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    }
}

// A List`1 of any element type, reached through its fields: the element
// array, the size and the version.
template <class T>
T& ListField(ScriptingObjectPtr list, const char* name)
{
    ScriptingFieldPtr field = ScriptingClassFieldByName(ScriptingObjectClass(list), name);
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(list) + ScriptingFieldOffset(field));
}

// Stores the wrappers into the list, replacing its array when too short and
// clearing the slots behind them.
void FillResultList(ScriptingObjectPtr resultList, ScriptingClassPtr resultClass, const dynamic_array<Component*>& matches)
{
    const int32_t count = static_cast<int32_t>(matches.size());
    System::Array*& items = ListField<System::Array*>(resultList, "m_Items");
    if (items == nullptr || items->GetLength() < count)
    {
        // A list keeps arrays of its own element class: a new one takes the
        // class of the array it replaces.
        ScriptingClassPtr arrayClass = items != nullptr ? ScriptingObjectClass(items) : nullptr;
        items = arrayClass != nullptr ? System::NewArrayOfClass(arrayClass, count) : Vorpex::NewArray(resultClass, count);
    }
    for (int32_t i = 0; i < items->GetLength(); ++i)
        ScriptingArraySetReference(items, i, i < count ? GetOrCreateScriptingWrapper(matches[i]) : nullptr);
    ListField<int32_t>(resultList, "m_Size") = count;
    ++ListField<int32_t>(resultList, "m_Version");
}

// Whether the game object of the ID is still there.
bool GameObjectExists(int32_t instanceID)
{
    return FindInObjectIDMap(instanceID) != nullptr;
}

GameObject* ParentGameObject(const GameObject& gameObject)
{
    Transform* transform = gameObject.QueryTransform();
    Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    return parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
}
} // namespace

// --- Lookups by type --------------------------------------------------------

ScriptingObjectPtr GetComponentsOfType(const ComponentQuery& query)
{
    if (query.m_Type == nullptr)
        RaiseArgumentException("Type cannot be null.");
    ScriptingClassPtr klass = ScriptingClassFromSystemType(query.m_Type);
    const Search search = ClassifyType(klass);

    Matches found(query.m_Single);
    if (!query.m_Recursive)
        SearchGameObject(*query.m_GameObject, search, found);
    else if (query.m_Direction == kQueryParents)
        SearchParents(*query.m_GameObject, search, query, found);
    else
        SearchChildren(*query.m_GameObject, search, query, found);

    if (query.m_Single)
        return GetOrCreateScriptingWrapper(found.m_First);
    const dynamic_array<Component*>& matches = found.m_All;

    ScriptingClassPtr resultClass = query.m_TypeAsArrayType ? klass : NuvraEngine::Component::VorpexClass();
    if (query.m_ResultList != nullptr)
    {
        FillResultList(query.m_ResultList, resultClass, matches);
        return nullptr;
    }
    System::Array* array = Vorpex::NewArray(resultClass, static_cast<int32_t>(matches.size()));
    for (size_t i = 0; i < matches.size(); ++i)
        ScriptingArraySetReference(array, static_cast<int>(i), GetOrCreateScriptingWrapper(matches[i]));
    return array;
}

ScriptingObjectPtr GetComponentFastPathFallback(GameObject& gameObject, ScriptingObjectPtr type)
{
    if (type == nullptr)
        RaiseArgumentException("Type cannot be null.");
    const Search search = ClassifyType(ScriptingClassFromSystemType(type));
    if (search.m_Kind == SearchKind::kEngine)
        return GetOrCreateScriptingWrapper(gameObject.QueryComponentDerivedFrom(search.m_ClassID));
    // The single search of the game object itself, classified once.
    Matches found(true);
    SearchGameObject(gameObject, search, found);
    return GetOrCreateScriptingWrapper(found.m_First);
}

// --- Lookups by name ----------------------------------------------------------

ScriptingObjectPtr GetComponentByName(GameObject& gameObject, const char* name)
{
    const int32_t classID = GetClassRegistry().ClassIDFromName(name);
    if (classID > 0 && IsDerivedFrom(classID, ClassIDs::Component))
        return GetOrCreateScriptingWrapper(gameObject.QueryComponentDerivedFrom(classID));

    ScriptingClassPtr klass = nullptr;
    if (ScriptAsset* script = FindScriptAssetByClassName(name))
        klass = script->GetClass();
    else if (*name == '\0')
        return nullptr;
    else
    {
        // No script asset: the script components' own class names decide (the last one found).
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            if (!IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), ClassIDs::ScriptBehaviour))
                continue;
            auto& script = static_cast<ScriptBehaviour&>(gameObject.GetComponentAtIndex(i));
            if (script.GetScriptClassName() == name)
                klass = script.GetScriptClass();
        }
    }
    if (klass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), ClassIDs::ScriptBehaviour))
            continue;
        ScriptingObjectPtr instance = static_cast<ScriptBehaviour&>(gameObject.GetComponentAtIndex(i)).GetInstance();
        if (instance != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectClass(instance), klass))
            return instance;
    }
    return nullptr;
}

// --- Messages ----------------------------------------------------------------------

bool SendScriptMessage(GameObject& gameObject, const char* name, ScriptingObjectPtr argument)
{
    if (!gameObject.IsActiveInHierarchy() || gameObject.GetComponentCount() == 0)
        return false;
    const int32_t gameObjectID = gameObject.GetInstanceID();
    bool found = false;
    // The count is read again each step: a receiver may add or remove components.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != ClassIDs::ScriptBehaviour)
            continue;
        auto& script = static_cast<ScriptBehaviour&>(gameObject.GetComponentAtIndex(i));
        if (script.GetInstance() == nullptr)
            continue;
        ScriptingMethodPtr method = script.FindMethod(name);
        if (method == nullptr)
            continue;
        InvokeMethodOrCoroutine(script, method, argument);
        found = true;
        if (!GameObjectExists(gameObjectID))
            return true;
    }
    return found;
}

bool BroadcastScriptMessage(GameObject& gameObject, const char* name, ScriptingObjectPtr argument)
{
    const int32_t gameObjectID = gameObject.GetInstanceID();
    bool found = SendScriptMessage(gameObject, name, argument);
    auto* self = static_cast<GameObject*>(FindInObjectIDMap(gameObjectID));
    Transform* transform = self != nullptr ? self->QueryTransform() : nullptr;
    if (transform == nullptr)
        return found;
    // The children are taken before any of them runs: receivers may change the hierarchy.
    dynamic_array<int32_t> children(kMemTempAlloc);
    for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
    {
        if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
            children.push_back(child->GetInstanceID());
    }
    for (int32_t childID : children)
    {
        if (auto* child = dynamic_cast<GameObject*>(FindInObjectIDMap(childID)))
            found |= BroadcastScriptMessage(*child, name, argument);
    }
    return found;
}

bool SendScriptMessageUpwards(GameObject& gameObject, const char* name, ScriptingObjectPtr argument)
{
    bool found = false;
    int32_t gameObjectID = gameObject.GetInstanceID();
    while (auto* current = dynamic_cast<GameObject*>(FindInObjectIDMap(gameObjectID)))
    {
        found |= SendScriptMessage(*current, name, argument);
        current = dynamic_cast<GameObject*>(FindInObjectIDMap(gameObjectID));
        GameObject* parent = current != nullptr ? ParentGameObject(*current) : nullptr;
        if (parent == nullptr)
            break;
        gameObjectID = parent->GetInstanceID();
    }
    return found;
}

// --- Component rules from scripts ----------------------------------------------------

ScriptingObjectPtr AddComponentFromScripting(GameObject& gameObject, ScriptingObjectPtr type)
{
    ScriptingClassPtr klass = ScriptingClassFromSystemType(type);
    if (klass == nullptr)
    {
        WarningString("AddComponent asking for invalid type");
        return nullptr;
    }
    const int32_t gameObjectID = gameObject.GetInstanceID();
    EngineString error;
    Component* added = nullptr;
    if (ScriptingClassDerivesFrom(klass, NuvraEngine::ScriptBehaviour::VorpexClass()))
    {
        if (FindScriptAssetByClass(klass) == nullptr)
            CreateScriptAssetForClass(klass);
        added = gameObject.AddComponent(ClassIDs::ScriptBehaviour, klass, &error);
    }
    else
    {
        const int32_t classID = GetClassRegistry().ClassIDFromName(ScriptingClassName(klass));
        if (classID <= 0)
        {
            WarningString(FormatString("AddComponent asking for \"%s\" which is not a Nuvra engine type.",
                                       ScriptingClassName(klass))
                              .c_str());
            return nullptr;
        }
        added = gameObject.AddComponent(classID, nullptr, &error);
    }
    if (added != nullptr)
        return GetOrCreateScriptingWrapper(added);
    NUVRA_LOG_AT(error.c_str(), kLogModeLog, GameObjectExists(gameObjectID) ? gameObjectID : 0);
    return nullptr;
}

bool ComponentMatchesScriptingType(const Component& component, ScriptingClassPtr klass)
{
    ScriptingClassPtr managed = ManagedClassOf(component, component.GetClassID());
    return managed != nullptr && klass != nullptr && (managed == klass || ScriptingClassIsSubclassOf(managed, klass));
}

ScriptBehaviour* AsScriptBehaviour(Object* object)
{
    return object != nullptr && IsDerivedFrom(object->GetClassID(), ClassIDs::ScriptBehaviour)
               ? static_cast<ScriptBehaviour*>(object)
               : nullptr;
}

Component* GetComponentByClassOrScript(const GameObject& gameObject, int32_t classID, const ScriptAsset* script)
{
    if (classID != ClassIDs::ScriptBehaviour)
        return gameObject.QueryComponentDerivedFrom(classID);
    ScriptingClassPtr klass = script != nullptr ? script->GetClass() : nullptr;
    if (klass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), ClassIDs::ScriptBehaviour))
            continue;
        auto& component = static_cast<ScriptBehaviour&>(gameObject.GetComponentAtIndex(i));
        ScriptingObjectPtr instance = component.GetInstance();
        if (instance != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectClass(instance), klass))
            return &component;
    }
    return nullptr;
}

void GetComponentsInChildren(const GameObject& gameObject, bool includeInactive, int32_t classID,
                             dynamic_array<Component*>& out)
{
    if (includeInactive || gameObject.IsActiveInHierarchy())
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            if (IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), classID))
                out.push_back(gameObject.GetComponentPtrAtIndex(i));
        }
    }
    Transform* transform = gameObject.QueryTransform();
    if (transform == nullptr)
        return;
    for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
    {
        if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
            GetComponentsInChildren(*child, includeInactive, classID, out);
    }
}

Component* GetComponentInParents(const GameObject& gameObject, int32_t classID)
{
    for (Transform* transform = gameObject.QueryTransform(); transform != nullptr; transform = transform->GetParent())
    {
        if (GameObject* owner = transform->GetGameObjectPtr())
        {
            if (Component* found = owner->QueryComponentExactClass(classID))
                return found;
        }
    }
    return nullptr;
}

Component* FindMainCamera()
{
    if (!HaveActiveGameObjectLists())
        return nullptr;
    GameObjectList& tagged = GetActiveGameObjectList(kTaggedActiveList);
    for (GameObjectListNode* node = tagged.First(); node != tagged.End(); node = node->m_Next)
    {
        GameObject& gameObject = *node->m_Owner;
        if (gameObject.GetTag() != kMainCameraTag)
            continue;
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            if (gameObject.GetComponentClassIDAtIndex(i) != ClassIDs::Camera)
                continue;
            auto& camera = static_cast<Behaviour&>(gameObject.GetComponentAtIndex(i));
            if (camera.GetEnabled())
                return &camera;
        }
    }
    return nullptr;
}

int32_t TagFromScriptingString(System::String* name)
{
    if (name == nullptr)
        RaiseNullReferenceException("Tag: tag name is null.");
    const EngineString text = Vorpex::StringToUtf8(name);
    const int32_t tag = GetTagManager().StringToTag(text.c_str());
    if (tag == -1)
        RaiseNuvraException("Tag: %s is not defined.", text.c_str());
    return tag;
}

EngineString DescribeObjectForScripting(const Object* object)
{
    if (object == nullptr)
        return EngineString("null");
    if (const auto* script = dynamic_cast<const ScriptBehaviour*>(object))
        return FormatString("%s (%s)", object->GetName(), script->GetScriptFullClassName().c_str());
    return FormatString("%s (NuvraEngine.%s)", object->GetName(), GetClassRegistry().GetClassName(object->GetClassID()));
}
} // namespace Nuvra
