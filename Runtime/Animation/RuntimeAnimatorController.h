#pragma once
// RuntimeAnimatorController: the asset an animator plays, as animators and
// controller playables see it: read operations over a controller's data,
// and the two user lists that carry change notices: the animators that use
// the controller, and the clips the controller depends on.
//
//   RuntimeAnimatorController* controller = animator->GetController();
//   const Motivo::ControllerConstant* constant = controller->GetControllerConstant();
//   controller->GetUsers().AddUser(m_UserList);          // the animator listens
//
// Abstract; AnimatorController is the concrete asset. Destroying a
// controller first tells every user ("OnDidModifyAnimatorController"), so
// no animator keeps running on data that is going away.

#include "Runtime/Animation/StateMachineBehaviourVectorDescription.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/UserList.h"

#include <cstdint>

namespace Nuvra
{
class AnimationClip;
struct AnimationSetBindings;
struct MessageIdentifier;
namespace Motivo
{
struct ControllerConstant;
}

class RuntimeAnimatorController : public NamedObject
{
    NUVRA_DECLARE_OBJECT_CLASS(RuntimeAnimatorController, NamedObject)
public:
    using AnimationClipList = dynamic_array<PPtr<AnimationClip>>;
    using BehaviourList = dynamic_array<PPtr<ScriptBehaviour>>;

    RuntimeAnimatorController(MemLabel label, ObjectCreationMode mode);

    // Tells every user, then drops both user lists.
    void CleanupBeforeDestroy() override;

    // Null until the blob is read.
    virtual const Motivo::ControllerConstant* GetControllerConstant() const = 0;
    // Null until the controller has awakened.
    virtual const AnimationSetBindings* GetAnimationSetBindings() = 0;
    virtual const AnimationClipList& GetAnimationClips() const = 0;
    // The name of an ID of the blob; empty when unknown.
    virtual EngineString StringFromID(uint32_t id) const = 0;
    virtual const BehaviourList& GetStateMachineBehaviours() const = 0;
    virtual const StateMachineBehaviourVectorDescription&
    GetStateMachineBehaviourVectorDescription() const = 0;
    // A yes/no query of the controller; no controller here answers yes.
    virtual bool QueryFlag() const { return false; }
    // Links the controller with the user list of every clip of its list
    // that exists.
    virtual void RegisterClipDependencies();
    // The clip list as instance IDs.
    virtual dynamic_array<int32_t> GetAnimationClipsCopy() const = 0;

    // Sends message (no argument) to every user.
    void NotifyUsers(const MessageIdentifier& message);

    UserList& GetUsers() { return m_Users; }
    UserList& GetClipDependencies() { return m_ClipDependencies; }

protected:
    ~RuntimeAnimatorController() override;

private:
    UserList m_Users{this};
    UserList m_ClipDependencies{this};
};
} // namespace Nuvra
