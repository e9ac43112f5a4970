// The repair of a game object's component list: duplicate, unavailable and
// misattributed entries, and exactly one transform component, first.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/BehaviourListNode.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Objects/Transform.h"

namespace Nuvra
{
namespace
{
// Entries of this class ID are dropped silently; no class of this program
// has it.
constexpr int32_t kSilentlyDroppedClassID = 17;
// The hide flags a component gets when it is dropped from a list that is
// not its game object's.
constexpr uint32_t kHideFlagsOfMisattributedComponent = 61;

bool IsTransformClass(int32_t classID)
{
    return classID == ClassIDs::Transform || classID == ClassIDs::RectTransform;
}

// Moves the removed transform's place in the hierarchy and its children into
// the kept one; with copyLocalValues the kept one also takes its local pose.
void MoveHierarchyIntoKeptTransform(Transform& kept, Transform& removed, bool copyLocalValues)
{
    // A rectangle transform always wants "OnTransformChanged" for its layout.
    if (AsRectTransform(&kept) == nullptr)
        kept.SetSendTransformChanged(removed.GetSendTransformChanged());
    // The father's child list and the parent pointers must agree again when this block ends. If
    // the kept transform has no father, it takes over the removed one's slot; otherwise it stays
    // where it is and the father just loses a child.
    if (Transform* father = removed.GetParent())
    {
        removed.SetParentInternal(nullptr);
        if (kept.GetParent() == nullptr)
        {
            kept.RemoveFromSceneRootList();
            // Reusing the slot preserves the sibling order: children A, removed, B become A, kept,
            // B. Appending is the fallback when the father does not list the removed transform.
            const size_t index = father->FindChild(&removed);
            if (index < father->GetChildrenCount())
                father->GetChildrenInternal()[index].Set(&kept);
            else
                father->GetChildrenInternal().push_back(ImmediatePtr<Transform>(&kept));
            kept.SetParentInternal(father);
        }
        else
        {
            father->RemoveChild(&removed);
        }
    }
    Transform::ChildList& children = removed.GetChildrenInternal();
    for (size_t i = 0; i < children.size(); ++i)
    {
        Transform* child = children[i].Get();
        // Null entries, the kept transform itself and children that already name it as their
        // parent are passed over. Without the second test the kept transform would become its own
        // child.
        if (child == nullptr || child == &kept || child->GetParent() == &kept)
            continue;
        child->SetParentInternal(&kept);
        kept.GetChildrenInternal().push_back(ImmediatePtr<Transform>(child));
    }
    // Empties the list under the same memory label, so the transform about to be destroyed no
    // longer refers to children that now belong to the kept one.
    children = Transform::ChildList(children.get_label());

    if (copyLocalValues)
    {
        kept.CopyLocalTRS(removed);
        kept.AddPendingChangeBits(kTransformChangeScaleAll);
        kept.RecalculateTransformType();
    }
}
} // namespace

bool GameObject::EnsureUniqueTransform(bool laterWins, bool allowOnPersistent)
{
    // The result tells what was found, not what stands there afterwards: it is false both when a
    // transform had to be added and when several were met.
    return MakeTransformUnique(laterWins, allowOnPersistent) == 1;
}

// Walks the list once, keeping one transform and folding each further one into it, then moves the
// survivor to index 0. The count includes the transforms removed on the way and stays 0 when one
// had to be added.
int GameObject::MakeTransformUnique(bool laterWins, bool allowOnPersistent)
{
    int found = 0;
    int keptIndex = -1;
    bool mergedDifferentClasses = false;
    for (int i = 0; i < GetComponentCount();)
    {
        const int32_t classID = m_Component[i].m_ClassID;
        Component* component = m_Component[i].GetComponentPtr();
        if (!IsTransformClass(classID) || component == nullptr)
        {
            ++i;
            continue;
        }
        ++found;
        if (keptIndex < 0)
        {
            keptIndex = i++;
            continue;
        }
        // Leaves before anything is changed, so both transforms stay listed and the move to index
        // 0 is skipped as well.
        if (!allowOnPersistent && IsPersistent())
            return found;

        Transform& kept = *static_cast<Transform*>(m_Component[keptIndex].GetComponentPtr());
        Transform& further = *static_cast<Transform*>(component);
        const int32_t keptClassID = m_Component[keptIndex].m_ClassID;
        int removedIndex = i;
        // Among transforms of one class the earlier one stays, whatever laterWins says, and keeps
        // its own local pose. Once the two classes have met, the survivor is settled and later
        // transforms only hand over their hierarchy.
        if (classID == keptClassID || mergedDifferentClasses)
        {
            MoveHierarchyIntoKeptTransform(kept, further, false);
        }
        else
        {
            // The first meeting of a Transform and a RectTransform.
            mergedDifferentClasses = true;
            // A RectTransform wins over an earlier Transform even without laterWins. A later plain
            // Transform replaces a RectTransform only when laterWins is set. The winner takes the
            // loser's local pose in both cases.
            const bool furtherWins = laterWins || classID == ClassIDs::RectTransform;
            if (furtherWins)
            {
                MoveHierarchyIntoKeptTransform(further, kept, true);
                removedIndex = keptIndex;
                // With the kept entry at 1 and the further one at i = 3, removing entry 1 moves
                // the winner to 2, which is i - 1.
                keptIndex = i - 1; // the entries after the removed one move down by one
            }
            else
            {
                MoveHierarchyIntoKeptTransform(kept, further, true);
            }
        }
        Component* removed = m_Component[removedIndex].GetComponentPtr();
        RemoveEntryAt(removedIndex);
        // The component is out of the list and has no back reference before it is destroyed, so
        // neither side still points at the other.
        removed->SetGameObjectInternal(nullptr);
        // Either way the next entry now stands at i.
        DestroySingleObject(removed);
    }

    if (found == 0)
    {
        ErrorStringObject("Transform component could not be found on game object. Adding one!", GetInstanceID());
        Component* transform = AddComponentUnchecked(ClassIDs::Transform, nullptr, nullptr);
        // Looked up because the new component is appended behind the existing ones; the move below
        // then brings it to the front.
        keptIndex = GetComponentIndex(transform);
        if (transform == nullptr || keptIndex < 0)
            return found;
    }

    if (keptIndex > 0)
    {
        // Shifts the entries in front up by one instead of swapping, so the other components keep
        // their order: A, B, transform becomes transform, A, B.
        const ComponentPair entry = m_Component[keptIndex];
        for (int i = keptIndex; i > 0; --i)
            m_Component[i] = m_Component[i - 1];
        m_Component[0] = entry;
    }
    return found;
}

// The order of the steps matters. Duplicates go first, because a transform listed twice would
// otherwise be merged into itself and destroyed in the last step. Class IDs and owners are settled
// before that step too, since it picks transforms by the entry's class ID and destroys the surplus
// ones.
void GameObject::CheckConsistency()
{
    const int32_t ownID = GetInstanceID();
    const char* ownClassName = GetClassNameOfObject(*this);

    // 1. Entries for the same component: the later ones go.
    for (int i = 0; i < GetComponentCount(); ++i)
    {
        for (int j = i + 1; j < GetComponentCount();)
        {
            // Compares instance IDs, so no component pointer is needed yet. The index j advances
            // only when nothing was removed, because removal moves the next entry into its place:
            // IDs 5, 7, 5 become 5, 7.
            if (m_Component[j].m_Component.GetInstanceID() != m_Component[i].m_Component.GetInstanceID())
            {
                ++j;
                continue;
            }
            ErrorStringObject(FormatString("Object %s (named '%s') has multiple entries of the same %s component. Removing it!",
                                           ownClassName, GetName(), GetClassName(m_Component[j].m_ClassID))
                                  .c_str(),
                              ownID);
            RemoveEntryAt(j);
        }
    }

    // 2. Components that cannot be had.
    for (int i = 0; i < GetComponentCount();)
    {
        const int32_t componentID = m_Component[i].m_Component.GetInstanceID();
        if (IsObjectLoadedOrAvailable(componentID))
        {
            ++i;
            continue;
        }
        // Read before the removal, after which index i stands for the next entry.
        const int32_t classID = m_Component[i].m_ClassID;
        RemoveEntryAt(i);
        if (classID == kSilentlyDroppedClassID)
            DestroyObjectByInstanceID(componentID);
        else
            ErrorStringObject(FormatString("Component %s could not be loaded when loading game object. Cleaning up!",
                                           GetClassName(classID))
                                  .c_str(),
                              ownID);
    }

    // 3. Entry class IDs from the components themselves.
    for (ComponentPair& entry : m_Component)
    {
        // A stale class ID would hide a transform from the last step or let it cast another
        // component to Transform. An entry without a component keeps its ID, which the next step
        // needs for its message.
        if (Component* component = entry.GetComponentPtr())
            entry.m_ClassID = component->GetClassIDFromFlags();
    }

    // 4. Back references.
    for (int i = 0; i < GetComponentCount();)
    {
        Component* component = m_Component[i].GetComponentPtr();
        if (component == nullptr)
        {
            ErrorStringObject(FormatString("Failed to load component (%s)! Removing it!", GetClassName(m_Component[i].m_ClassID)).c_str(),
                              ownID);
            RemoveEntryAt(i);
            continue;
        }
        GameObject* owner = component->GetGameObjectPtr();
        if (owner == nullptr)
        {
            component->SetGameObjectInternal(this);
            AdvanceBehaviourReadyCallEpoch();
            ErrorStringObject(FormatString("Component (%s) has a broken GameObject reference. Fixing!",
                                           GetClassNameOfObject(*component))
                                  .c_str(),
                              ownID);
        }
        else if (owner != this)
        {
            // The component names another game object as its owner, so it is only taken off this
            // list and not destroyed. Left in, a foreign transform could be merged and destroyed
            // by the last step.
            component->SetHideFlags(kHideFlagsOfMisattributedComponent);
            ErrorStringObject(FormatString("Failed to load component (%s)! Removing it!", GetClassNameOfObject(*component)).c_str(),
                              ownID);
            RemoveEntryAt(i);
            continue;
        }
        ++i;
    }

    // 5. Exactly one transform component, first.
    if (MakeTransformUnique(false, false) >= 2)
    {
        // A count of 2 or more does not tell whether a merge took place: on a persistent game
        // object the walk stopped at the second transform and left both. The case of no transform
        // has already been reported during the walk.
        ErrorStringObject(IsPersistent() ? "Prefab has multiple Transform components! Removing them automatically would not be safe."
                                         : "GameObject has multiple Transform components! Merged into single one.",
                          ownID);
    }
}
} // namespace Nuvra
