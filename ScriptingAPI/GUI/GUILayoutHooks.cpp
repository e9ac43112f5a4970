/*
 * Holds two independent pieces of global state: the pointer to the installed layout hooks and a
 * cache of per-control state objects. Callers reach layout through the pointer, which falls back
 * to a do-nothing object, so it can be used without a null check. A state object is found by
 * control ID and exact class. On a miss, a query answers null, while the getting function
 * constructs an object and stores it under that ID.
 */
#include "ScriptingAPI/GUI/GUILayoutHooks.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ReflectionType.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
// The cache itself: control IDs beside their objects. A managed object, so
// the collector sees what it keeps.
class GUIStateObjects : public System::Object
{
    VORPEX_CLASS(GUIStateObjects, System::Object)

    void ManagedConstructor() override
    {
        System::Object::ManagedConstructor();
        m_IDs = Nuvra::Vorpex::New<System::Collections::Generic::List<int32_t>>();
        m_Objects = Nuvra::Vorpex::New<System::Collections::Generic::List<System::Object*>>();
    }

    int32_t IndexOf(int32_t controlID)
    {
        for (int32_t i = 0; i < m_IDs->GetCount(); ++i)
            if ((*m_IDs)[i] == controlID)
                return i;
        return -1;
    }

    // Parallel lists: the object at an index belongs to the ID at the same index, so both must
    // grow together. An ID is appended only after IndexOf has found none.
    System::Collections::Generic::List<int32_t>* m_IDs;
    System::Collections::Generic::List<System::Object*>* m_Objects;
};
VORPEX_MANAGED_NAME(GUIStateObjects, "NuvraEngine.GUIStateObjects")

namespace
{
GUILayoutHooks s_NullHooks;
GUILayoutHooks* s_Hooks = &s_NullHooks;
// Reached from the data segment, which the collector scans.
GUIStateObjects* s_StateObjects = nullptr;

GUIStateObjects& StateObjects()
{
    if (s_StateObjects == nullptr)
        s_StateObjects = Nuvra::Vorpex::New<GUIStateObjects>();
    return *s_StateObjects;
}
} // namespace

GUILayoutHooks& GetGUILayoutHooks()
{
    return *s_Hooks;
}

GUILayoutHooks* SetGUILayoutHooks(GUILayoutHooks* hooks)
{
    // Null stands for the null hooks, so passing the result back to this function restores the
    // earlier state. The pointer is kept as given and not deleted here, so the hooks must outlive
    // their installation.
    GUILayoutHooks* previous = s_Hooks == &s_NullHooks ? nullptr : s_Hooks;
    s_Hooks = hooks != nullptr ? hooks : &s_NullHooks;
    return previous;
}

System::Object* QueryGUIStateObject(System::Type* type, int32_t controlID)
{
    GUIStateObjects& cache = StateObjects();
    const int32_t index = cache.IndexOf(controlID);
    if (index < 0)
        return nullptr;
    System::Object* kept = (*cache.m_Objects)[index];
    // An object of a derived class is a miss too, as is an entry that holds null.
    if (kept == nullptr || type == nullptr || kept->GetScriptingClass() != type->GetRepresentedClass())
        return nullptr;
    return kept;
}

System::Object* GetGUIStateObject(System::Type* type, int32_t controlID)
{
    if (System::Object* kept = QueryGUIStateObject(type, controlID))
        return kept;
    Nuvra::Vorpex::ScriptingClass* klass = type != nullptr ? type->GetRepresentedClass() : nullptr;
    System::Object* made = klass != nullptr ? Nuvra::Vorpex::AllocateObjectOrRaise(klass) : nullptr;
    if (made != nullptr)
        Nuvra::ScriptingObjectRunDefaultConstructor(made);
    GUIStateObjects& cache = StateObjects();
    // Searched after the constructor has run, so an entry it may have added for this ID is
    // replaced, not duplicated. If allocation or construction raises, this function has not yet
    // touched the cache. Without a class, null is stored, which later lookups treat as a miss.
    const int32_t index = cache.IndexOf(controlID);
    if (index >= 0)
    {
        (*cache.m_Objects)[index] = made;
        return made;
    }
    cache.m_IDs->Add(controlID);
    cache.m_Objects->Add(made);
    return made;
}

VORPEX_BEGIN_CLASS(GUIStateObjects, "NuvraEngine", "GUIStateObjects", kEngineImageName, kTypeAttributeSealed)
    VORPEX_FIELD(m_IDs, kFieldPrivate)
    VORPEX_FIELD(m_Objects, kFieldPrivate)
VORPEX_END_CLASS()

void RegisterGUILayoutHooksApiClasses()
{
    GUIStateObjects::VorpexClass();
    System::Collections::Generic::List<int32_t>::VorpexClass();
    System::Collections::Generic::List<System::Object*>::VorpexClass();
}
} // namespace NuvraEngine
