#include "Runtime/Objects/CloneObject.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/AddComponentScripting.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/LoadedObjectQueue.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/ObjectFreeCount.h"
#include "Runtime/Objects/ObjectScriptingBridge.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/BinaryStreamReader.h"
#include "Runtime/Serialize/BinaryStreamWriter.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/ReferenceRemapper.h"

#include <algorithm>
#include <cassert>

namespace Nuvra
{
namespace
{
constexpr const char* kCloneSuffix = "(Clone)";
// A copy between live objects: components keep the game object and
// transforms the father and children that phase 1 linked.
constexpr uint32_t kCloneWriteFlags = kTransferCopyLiveObjects;
constexpr uint32_t kCloneReadFlags = kTransferCopyLiveObjects | kTransferCloneRead;
constexpr uint32_t kCloneRemapFlags = kTransferCopyLiveObjects;

// Phase 1: makes one empty copy per object of the cloned set and links the
// copied hierarchy. Runs under the instance-ID map lock, so every copy is
// made with kCreateObjectDefaultNoLock. The first object that cannot be
// made stops the walk; its class is kept for the report.
class ClonedIslandProducer
{
public:
    explicit ClonedIslandProducer(TempRemapTable& context) : m_Context(context) {}

    bool Failed() const { return m_FailedClassID != kNoFailure; }
    int32_t GetFailedClassID() const { return m_FailedClassID; }

    // The copy of g with its components and, below t, its descendants;
    // the result is the copy's transform (null when t is null or on failure).
    Transform* ProduceClone(GameObject& g, const Transform* t)
    {
        auto* copy = static_cast<GameObject*>(Produce(ClassIDs::GameObject));
        if (copy == nullptr)
            return nullptr;
        AddPair(g, *copy);
        g.CopyPropertiesForClone(*copy);

        GameObject::Container& copies = copy->GetComponentContainerInternal();
        copies.reserve(g.GetComponentContainer().size());
        for (const ComponentPair& entry : g.GetComponentContainer())
        {
            // A slot whose component is missing is copied empty: the later
            // components keep their positions.
            ComponentPair& copied = copies.emplace_back();
            copied.m_ClassID = entry.m_ClassID;
            Component* component = entry.GetComponentPtr();
            if (component == nullptr)
                continue;
            auto* componentCopy = static_cast<Component*>(ProduceComponentClone(*component));
            if (componentCopy == nullptr)
                return nullptr;
            copied.m_Component.Set(componentCopy);
            componentCopy->SetGameObjectInternal(copy);
            AddPair(*component, *componentCopy);
        }

        if (t == nullptr)
            return nullptr;
        Transform* result = copy->QueryTransform();
        if (result == nullptr)
            return nullptr;
        result->CopyLocalTRS(*t);
        Transform::ChildList& children = result->GetChildrenInternal();
        children.reserve(t->GetChildrenCount());
        for (const ImmediatePtr<Transform>& child : t->GetChildrenInternal())
        {
            if (child == nullptr || child->GetGameObjectPtr() == nullptr)
                continue;
            Transform* childCopy = ProduceClone(*child->GetGameObjectPtr(), child);
            if (Failed())
                return nullptr;
            if (childCopy == nullptr)
                continue;
            childCopy->SetParentInternal(result);
            children.push_back(ImmediatePtr<Transform>(childCopy));
        }
        return result;
    }

    // An empty object of c's class; a script component's copy runs the same script.
    Object* ProduceComponentClone(Object& c)
    {
        const int32_t classID = c.GetClassID();
        Object* copy = Produce(classID);
        if (copy != nullptr && IsDerivedFrom(classID, ClassIDs::ScriptBehaviour))
            BindToSameScript(static_cast<const Component&>(c), static_cast<Component&>(*copy));
        return copy;
    }

    Object* ProduceSingleObjectClone(Object& o)
    {
        Object* copy = ProduceComponentClone(o);
        if (copy != nullptr)
            AddPair(o, *copy);
        return copy;
    }

private:
    static constexpr int32_t kNoFailure = -1;

    // The copy is kept only when the map holds it under its ID: a copy that
    // was refused its ID (the counter set back onto live IDs) is looked up
    // by ID later, as it always was. The look-up finds the bucket the insert
    // has just written.
    void AddPair(const Object& source, Object& copy)
    {
        const int32_t copyID = copy.GetInstanceID();
        Object* held = GetObjectIDMap().Find(copyID);
        m_Context.Add(source.GetInstanceID(), copyID, held == &copy ? &copy : nullptr);
    }

    Object* Produce(int32_t classID)
    {
        Object* copy = ProduceObject(classID, 0, kMemBaseObject, kCreateObjectDefaultNoLock);
        if (copy == nullptr)
            m_FailedClassID = classID;
        return copy;
    }

    static void BindToSameScript(const Component& source, Component& copy)
    {
        ScriptComponentServices& services = GetScriptComponentServices();
        // Only a script already in memory counts: loading one would take the
        // persistent manager's locks inside the map lock held here, against
        // their order. The managed class names the same script anyway.
        const int32_t scriptID = GetObjectScriptingBridge().GetScriptInstanceID(source);
        if (Object* script = FindInObjectIDMap(scriptID))
            services.SetScript(copy, *script);
        else if (ScriptingClassPtr scriptClass = services.GetScriptClass(source))
            services.SetScriptClass(copy, scriptClass);
    }

    TempRemapTable& m_Context;
    int32_t m_FailedClassID = kNoFailure;
};

// Destroys every copy of the context and empties it. The links between the
// copies are cut first, so no clean-up hook follows a pointer into a copy
// that is already gone.
void DestroyClonedObjects(TempRemapTable& context)
{
    // Recursive: phase 1 already holds it when it gives up.
    ObjectIDMapLock lock;
    dynamic_array<Object*> copies(kMemTempAlloc);
    copies.reserve(context.size());
    for (const TempRemapTable::Pair& pair : context)
    {
        if (Object* copy = FindInObjectIDMap(pair.second))
            copies.push_back(copy);
    }
    for (Object* copy : copies)
    {
        const int32_t classID = copy->GetClassIDFromFlags();
        if (IsDerivedFrom(classID, ClassIDs::GameObject))
        {
            static_cast<GameObject*>(copy)->GetComponentContainerInternal().clear();
        }
        else if (IsDerivedFrom(classID, ClassIDs::Component))
        {
            auto* component = static_cast<Component*>(copy);
            component->SetGameObjectInternal(nullptr);
            if (IsDerivedFrom(classID, ClassIDs::Transform))
            {
                auto* transform = static_cast<Transform*>(component);
                transform->GetChildrenInternal().clear();
                transform->SetParentInternal(nullptr);
            }
        }
    }
    for (Object* copy : copies)
        DestroyObjectNoLock(copy);
    context.Clear();
}

// Writes source into the blocks and reads the blocks into copy. False when
// the copy did not read back exactly what was written.
bool CopyFieldsThroughBlocks(Object& source, Object& copy, BlockMemoryCacheWriter& blocks)
{
    BinaryStreamWriter writer(kCloneWriteFlags, kTargetPlatformRunning);
    writer.GetCachedWriter().Open(&blocks);
    source.VirtualTransferWrite(writer);
    const uint64_t written = writer.GetCachedWriter().GetPosition();
    if (!writer.GetCachedWriter().Finish())
        return false;

    MemoryCacherReadBlocks provider(blocks.GetBlocks(), written, BlockMemoryCacheWriter::kBlockSize);
    BinaryStreamReader reader(kCloneReadFlags, copy.GetMemoryLabel());
    reader.GetCachedReader().Open(&provider, 0, written);
    copy.VirtualTransferRead(reader);
    const uint64_t read = reader.GetCachedReader().Close();
    return !reader.GetCachedReader().HasError() && read == written;
}

// Phase 2: the fields of every copy other than game objects and plain
// transforms (whose state phase 1 built), with references into the cloned
// set redirected to the copies. Null on success, else the source whose data
// did not copy.
Object* CopyClonedFields(const TempRemapTable& context)
{
    BlockMemoryCacheWriter blocks(kMemTempAlloc);
    RemapFunctorTempRemapTable functor(context);
    for (size_t i = 0; i < context.size(); ++i)
    {
        Object* source = ResolveInstanceId(context[i].first);
        Object* copy = context.GetCloneObject(i);
        if (source == nullptr || copy == nullptr)
            continue;
        const int32_t classID = source->GetClassID();
        if (classID == ClassIDs::GameObject || classID == ClassIDs::Transform)
            continue;
        if (!CopyFieldsThroughBlocks(*source, *copy, blocks))
            return source;
        ReferenceRemapper remapper(kCloneRemapFlags, true);
        remapper.SetGenerateIDFunctor(&functor);
        copy->VirtualTransferRemap(remapper);
    }
    return nullptr;
}

void AppendCloneSuffix(Object& copy)
{
    EngineString name(copy.GetName());
    name += kCloneSuffix;
    copy.SetName(name.c_str());
}

// Awakens the copies and answers the copy of the given ID. An awake hook may
// destroy the copy (a script destroying its own game object), so the copy is
// looked up again rather than handed back as the pointer it was before.
Object* AwakeAndFindCopy(int32_t copyInstanceID, TempRemapTable& context)
{
    AwakeAndActivateClonedObjects(context);
    return FindInObjectIDMap(copyInstanceID);
}

// The copy's own transform for a game object, its game object's for a
// component; null for anything else.
Transform* GetTransformOfClone(Object& copy)
{
    if (auto* gameObject = dynamic_pptr_cast<GameObject>(&copy))
        return gameObject->QueryTransform();
    if (auto* component = dynamic_pptr_cast<Component>(&copy))
        return component->GetGameObjectPtr() != nullptr ? component->GetGameObjectPtr()->QueryTransform() : nullptr;
    return nullptr;
}
} // namespace

// ---------------------------------------------------------------------------
// The clone context

TempRemapTable::TempRemapTable() : m_Pairs(kMemTempAlloc), m_Clones(kMemTempAlloc) {}

void TempRemapTable::Add(int32_t sourceInstanceID, int32_t cloneInstanceID, Object* clone)
{
    if (m_Clones.empty())
        m_ClonesKeptAtFreeCount = GetObjectFreeCount();
    m_Clones.resize(m_Pairs.size());
    m_Clones.push_back(clone);
    m_Pairs.push_back(Pair(sourceInstanceID, cloneInstanceID));
}

void TempRemapTable::SortBySource()
{
    if (m_Clones.empty())
    {
        std::sort(m_Pairs.begin(), m_Pairs.end(),
                  [](const Pair& a, const Pair& b) { return a.first < b.first; });
        return;
    }
    // The kept clones move with their pairs.
    struct Kept
    {
        Pair m_Pair;
        Object* m_Clone;
    };
    dynamic_array<Kept> kept(kMemTempAlloc);
    kept.reserve(m_Pairs.size());
    for (size_t i = 0; i < m_Pairs.size(); ++i)
        kept.push_back(Kept{m_Pairs[i], m_Clones[i]});
    std::sort(kept.begin(), kept.end(),
              [](const Kept& a, const Kept& b) { return a.m_Pair.first < b.m_Pair.first; });
    for (size_t i = 0; i < kept.size(); ++i)
    {
        m_Pairs[i] = kept[i].m_Pair;
        m_Clones[i] = kept[i].m_Clone;
    }
}

Object* TempRemapTable::GetCloneObject(size_t index) const
{
    if (index < m_Clones.size() && m_Clones[index] != nullptr &&
        GetObjectFreeCount() == m_ClonesKeptAtFreeCount)
        return m_Clones[index];
    return FindInObjectIDMap(m_Pairs[index].second);
}

int32_t TempRemapTable::FindClone(int32_t sourceInstanceID) const
{
    const Pair* found = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), sourceInstanceID,
                                         [](const Pair& pair, int32_t id) { return pair.first < id; });
    return found != m_Pairs.end() && found->first == sourceInstanceID ? found->second : 0;
}

int32_t RemapFunctorTempRemapTable::GenerateInstanceID(int32_t instanceID, uint32_t)
{
    const int32_t clone = m_Context.FindClone(instanceID);
    return clone != 0 ? clone : instanceID;
}

// ---------------------------------------------------------------------------
// The phases

bool CollectAndProduceClonedIsland(Object& source, TempRemapTable& context, bool alone)
{
    context.Reserve(TempRemapTable::kReservedPairs);
    GameObject* gameObject = alone ? nullptr : dynamic_pptr_cast<GameObject>(&source);
    if (gameObject == nullptr && !alone)
    {
        if (auto* component = dynamic_pptr_cast<Component>(&source))
            gameObject = component->GetGameObjectPtr();
    }

    ClonedIslandProducer producer(context);
    {
        // Held only while the copies are made: they enter the map without
        // locking again, and no other thread sees a half-linked set.
        ObjectIDMapLock lock;
        if (gameObject != nullptr)
            producer.ProduceClone(*gameObject, gameObject->QueryTransform());
        else
            producer.ProduceSingleObjectClone(source);
        if (producer.Failed())
            DestroyClonedObjects(context);
    }
    if (producer.Failed())
    {
        ErrorString(FormatString("Cloning '%s' failed: objects of class '%s' (%d) cannot be produced.", source.GetName(),
                                 GetClassName(producer.GetFailedClassID()), producer.GetFailedClassID())
                        .c_str());
        return false;
    }
    context.SortBySource();
    return true;
}

Object* CloneObjectImpl(Object& source, TempRemapTable& context, bool alone)
{
    assert(IsMainThread());
    context.Clear();
    // Without an ID the copy could not be told from its source in the pairs.
    if (source.GetInstanceID() == 0)
    {
        ErrorString("Cloning failed: the object has no instance ID.");
        return nullptr;
    }
    if (!CollectAndProduceClonedIsland(source, context, alone))
        return nullptr;
    if (Object* failed = CopyClonedFields(context))
    {
        ErrorString(FormatString("Cloning '%s' failed: the data of '%s' (class '%s') did not read back.",
                                 source.GetName(), failed->GetName(), GetClassName(failed->GetClassID()))
                        .c_str());
        DestroyClonedObjects(context);
        return nullptr;
    }
    return FindInObjectIDMap(context.FindClone(source.GetInstanceID()));
}

namespace
{
Object* CloneRenamedAndAwake(Object& source, bool alone)
{
    TempRemapTable context;
    Object* copy = CloneObjectImpl(source, context, alone);
    if (copy == nullptr)
        return nullptr;
    AppendCloneSuffix(*copy);
    return AwakeAndFindCopy(copy->GetInstanceID(), context);
}
} // namespace

Object* CloneObject(Object& source)
{
    return CloneRenamedAndAwake(source, false);
}

Object* CloneObjectAlone(Object& source)
{
    return CloneRenamedAndAwake(source, true);
}

Object* CloneObject(Object& source, const Vector3f& position, const Quaternionf& rotation)
{
    TempRemapTable context;
    Object* copy = CloneObjectWithContext(source, position, rotation, context);
    if (copy == nullptr)
        return nullptr;
    return AwakeAndFindCopy(copy->GetInstanceID(), context);
}

Object* CloneObjectWithContext(Object& source, const Vector3f& position, const Quaternionf& rotation,
                               TempRemapTable& context)
{
    Object* copy = CloneObjectImpl(source, context);
    if (copy == nullptr)
        return nullptr;
    AppendCloneSuffix(*copy);
    if (Transform* transform = GetTransformOfClone(*copy))
    {
        // A rectangle transform computes its layout on awake; it must be
        // ready before it is moved.
        if (IsDerivedFrom(transform->GetClassIDFromFlags(), ClassIDs::RectTransform))
            transform->AwakeAfterLoad(kAwakeDefault);
        transform->SetPosition(position);
        transform->SetRotationSafe(rotation);
    }
    return copy;
}

void AwakeAndActivateClonedObjects(TempRemapTable& context)
{
    assert(IsMainThread());
    LoadedObjectQueue queue(kMemTempAlloc);
    queue.Reserve(context.size());
    for (size_t i = 0; i < context.size(); ++i)
    {
        Object* copy = context.GetCloneObject(i);
        if (copy == nullptr)
            continue;
        copy->SetHideFlags(0);
        queue.Add(copy);
    }
    queue.AwakeInOrder(kAwakeInstantiated, false);
}
} // namespace Nuvra
