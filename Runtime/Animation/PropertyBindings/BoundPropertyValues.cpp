/*
 * Moves one animated value between a caller and the memory or object that a bound record names. An
 * access first proves the target alive, then chooses by bind type between raw field memory, a game
 * object's active state and a custom binding. The writers' result tells the caller whether an
 * awake call is due, so writes that go through SetActive or a custom binding report false.
 */
#include "Runtime/Animation/PropertyBindings/BoundPropertyValues.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectFreeCount.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

#include <cstring>

namespace Nuvra
{
namespace
{
// Types from 10 up are handled by the record's custom binding. The accessors also test that
// pointer, because the type alone does not prove one is set.
bool IsCustom(int32_t bindType)
{
    return bindType >= 10;
}
} // namespace

bool IsBoundTargetAlive(const BoundProperty& bound)
{
    // The memo is updated even through a const record, which lets later inline float writes take
    // their short path.
    return IsBoundObjectAlive(bound.m_TargetObject, bound.m_TargetInstanceID, bound.m_VerifiedAtFreeCount);
}

bool IsBoundObjectAlive(const Object* target, int32_t instanceID, uint64_t& verifiedAtFreeCount)
{
    if (target == nullptr)
        return false;
    // Nothing freed since the last look: the target cannot have gone.
    const uint64_t freed = GetObjectFreeCount();
    if (verifiedAtFreeCount == freed)
        return true;
    // The target may be freed memory here, so it is compared as an address and not dereferenced.
    // Comparing the looked-up object also rejects an address that now belongs to another object.
    // With a memo of 5 and a count of 7, a match stores 7, and further calls skip the look-up
    // until the count moves. A failure leaves the memo alone.
    if (GetObjectIDMap().Find(instanceID) != target)
        return false;
    verifiedAtFreeCount = freed;
    return true;
}

float GetBoundFloatValue(const BoundProperty& bound)
{
    if (!IsBoundTargetAlive(bound))
        return 0.0f;
    switch (bound.m_BindType)
    {
    case BoundProperty::kBindFloat:
    {
        float value;
        // Copying bytes puts no alignment or type demand on the field's address.
        std::memcpy(&value, bound.m_TargetPtr, sizeof(value));
        return value;
    }
    case BoundProperty::kBindBool: return *static_cast<const uint8_t*>(bound.m_TargetPtr) != 0 ? 1.0f : 0.0f;
    case BoundProperty::kBindGameObjectActive:
        return static_cast<const GameObject*>(bound.m_TargetObject)->IsActive() ? 1.0f : 0.0f;
    default:
        if (IsCustom(bound.m_BindType) && bound.m_CustomBinding != nullptr)
            return bound.m_CustomBinding->GetFloatValue(bound);
        return 0.0f;
    }
}

bool SetBoundFloatValueChecked(const BoundProperty& bound, float value)
{
    if (!IsBoundTargetAlive(bound))
        return false;
    switch (bound.m_BindType)
    {
    case BoundProperty::kBindFloat: return StoreBoundFloat(bound.m_TargetPtr, value);
    case BoundProperty::kBindBool:
    {
        uint8_t& stored = *static_cast<uint8_t*>(bound.m_TargetPtr);
        // The byte is stored as exactly 0 or 1. A value of 0.0005 gives 0, and an old byte of 2
        // overwritten by a true value becomes 1 and counts as a change.
        const uint8_t next = AnimatedFloatIsTrue(value) ? 1 : 0;
        const bool changed = stored != next;
        stored = next;
        return changed;
    }
    case BoundProperty::kBindGameObjectActive:
        static_cast<GameObject*>(bound.m_TargetObject)->SetActive(AnimatedFloatIsTrue(value));
        return false;
    default:
        if (IsCustom(bound.m_BindType) && bound.m_CustomBinding != nullptr)
            bound.m_CustomBinding->SetFloatValue(bound, value);
        return false;
    }
}

int32_t GetBoundReferenceValue(const BoundProperty& bound)
{
    if (!IsBoundTargetAlive(bound))
        return 0;
    if (bound.m_BindType == BoundProperty::kBindManagedReference)
    {
        ScriptingObjectPtr stored;
        std::memcpy(&stored, bound.m_TargetPtr, sizeof(stored));
        // An empty field is answered here, without asking for the ID of a null wrapper.
        return stored != nullptr ? GetManagedInstanceID(stored) : 0;
    }
    if (IsCustom(bound.m_BindType) && bound.m_CustomBinding != nullptr)
        return bound.m_CustomBinding->GetReferenceValue(bound);
    return 0;
}

bool SetBoundReferenceValue(const BoundProperty& bound, int32_t instanceID)
{
    if (!IsBoundTargetAlive(bound))
        return false;
    if (bound.m_BindType == BoundProperty::kBindManagedReference)
    {
        // A clip's reference curve may name any object (or a damaged clip
        // anything at all); only objects of the field's class may be stored.
        if (instanceID != 0)
        {
            // Instance ID 0 means no object, so it skips the class test. A rejected ID returns
            // before the field is touched, and the old reference stays.
            const Object* object = ResolveInstanceId(instanceID);
            if (object == nullptr || !IsDerivedFrom(object->GetClassID(), bound.m_ReferencedClassID))
                return false;
        }
        ScriptingObjectPtr wrapper = InstanceIDToScriptingObject(instanceID);
        ScriptingObjectPtr stored;
        std::memcpy(&stored, bound.m_TargetPtr, sizeof(stored));
        // A managed reference inside a managed object: the collector scans
        // the object conservatively, so a plain store keeps the target alive.
        std::memcpy(bound.m_TargetPtr, &wrapper, sizeof(wrapper));
        // The old pointer was copied out before the store, because this comparison needs both.
        return stored != wrapper;
    }
    if (IsCustom(bound.m_BindType) && bound.m_CustomBinding != nullptr)
        bound.m_CustomBinding->SetReferenceValue(bound, instanceID);
    return false;
}

void SendAwakeFromAnimation(Object& object)
{
    object.AwakeAfterLoad(static_cast<AwakeFromLoadMode>(kAwakeFromAnimation));
}
} // namespace Nuvra
