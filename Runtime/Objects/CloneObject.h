#pragma once
// Cloning: a deep copy of an engine object at run time. Cloning a game
// object, or any of its components, copies the whole game object with all
// its components and all descendant game objects; cloning any other object
// (an asset) copies that object alone.
//
//   Object* copy = CloneObject(*prefabRoot);                       // "Enemy(Clone)", no father, awake
//   Object* placed = CloneObject(*bullet, position, rotation);     // placed in the world
//
//   TempRemapTable context;                                        // two steps, pairs inspectable between
//   Object* copy = CloneObjectWithContext(*source, position, rotation, context);
//   ... context.FindClone(sourceID) ...
//   AwakeAndActivateClonedObjects(context);
//
// The copy is built in three phases: empty objects of the same classes are
// produced and the hierarchy is linked directly (under the instance-ID map
// lock); every other object's fields are copied by writing the source
// through the stream writer into 256-byte memory blocks and reading them
// back into the copy; then every reference into the cloned set is
// redirected to the corresponding copy, while references to anything else
// (shared assets, objects elsewhere in the scene) stay. The copies are
// awakened together with hide flags 0.
//
// A set that cannot be copied whole (a class without a factory, data that
// does not read back) yields null and leaves nothing behind: every object
// made for it is destroyed again. Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace Nuvra
{
class Object;

// The clone context: one (source instance ID, clone instance ID) pair per
// produced object, sorted by source once every clone exists. The producer
// also keeps each clone it made, so that the later phases need not look a
// thousand fresh IDs up in the instance-ID map again: a kept clone is used
// only while no entry has left the map since it was kept, and the ID is
// looked up otherwise, so a clone destroyed in between is still not found.
class TempRemapTable
{
public:
    using Pair = std::pair<int32_t, int32_t>;
    using Container = dynamic_array<Pair>;
    static constexpr size_t kReservedPairs = 64;

    TempRemapTable();

    void Reserve(size_t count)
    {
        m_Pairs.reserve(count);
        m_Clones.reserve(count);
    }
    void Add(int32_t sourceInstanceID, int32_t cloneInstanceID)
    {
        m_Pairs.push_back(Pair(sourceInstanceID, cloneInstanceID));
        if (!m_Clones.empty())
            m_Clones.push_back(nullptr);
    }
    // With the clone the map holds under cloneInstanceID at this moment.
    void Add(int32_t sourceInstanceID, int32_t cloneInstanceID, Object* clone);
    void SortBySource();
    // The clone of the source (a lower-bound search: sorted pairs only); 0 when none.
    int32_t FindClone(int32_t sourceInstanceID) const;
    // The object the instance-ID map holds for the clone of pair index (null when none).
    Object* GetCloneObject(size_t index) const;
    void Clear()
    {
        m_Pairs.clear();
        m_Clones.clear();
    }

    size_t size() const { return m_Pairs.size(); }
    bool empty() const { return m_Pairs.empty(); }
    const Pair& operator[](size_t index) const { return m_Pairs[index]; }
    Container::const_iterator begin() const { return m_Pairs.begin(); }
    Container::const_iterator end() const { return m_Pairs.end(); }

private:
    Container m_Pairs;
    // Empty, or one entry per pair (null where no clone was kept).
    dynamic_array<Object*> m_Clones;
    // The object free count (ObjectFreeCount.h) when the first clone was kept.
    uint64_t m_ClonesKeptAtFreeCount = 0;
};

// The remap functor over a clone context: a reference to a cloned object
// becomes a reference to its clone; any other reference stays.
class RemapFunctorTempRemapTable final : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& context) : m_Context(context) {}
    // Meta flags play no part.
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override;

private:
    const TempRemapTable& m_Context;
};

// The copy of source, awakened, its name followed by "(Clone)"; its
// transform keeps the source's local values and has no father. Null when
// the set could not be copied, or when an awake hook destroyed the copy.
Object* CloneObject(Object& source);
// The copy of source alone, awakened, renamed as above: a component is
// copied without its game object (the copy has none), as an asset that
// merely sits on an object is copied.
Object* CloneObjectAlone(Object& source);
// As above, with the copy's transform placed at the world position and rotation.
Object* CloneObject(Object& source, const Vector3f& position, const Quaternionf& rotation);
// The placed copy, renamed but not yet awakened; the caller owns the context
// and awakens the copies with AwakeAndActivateClonedObjects.
Object* CloneObjectWithContext(Object& source, const Vector3f& position, const Quaternionf& rotation,
                               TempRemapTable& context);
// Every copy of the context gets hide flags 0 and is awakened (mode
// kAwakeInstantiated, no consistency pass) in the loaded-object queue's order.
void AwakeAndActivateClonedObjects(TempRemapTable& context);

// The three copying phases; the copy of source, or null (context empty then).
// alone: only source itself, never its game object and the rest of it.
Object* CloneObjectImpl(Object& source, TempRemapTable& context, bool alone = false);
// Phase 1: produces the empty copies and links the copied hierarchy. False
// when some object of the set cannot be produced; whatever was made is
// destroyed again and the context is empty then.
bool CollectAndProduceClonedIsland(Object& source, TempRemapTable& context, bool alone = false);
} // namespace Nuvra
