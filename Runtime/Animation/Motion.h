#pragma once
// Motion: what an animator state or a legacy animation plays. Clips are
// its one concrete kind. Users (controllers, animators) link their own user
// list to the motion's and are sent "OnDidModifyMotion" when its data
// changes and "OnDidDeleteMotion" when it goes away.
//
//   motion->AddUser(m_MotionUsers);           // mutual link, dropped from either side
//   if (motion->IsHumanMotion()) ...

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/UserList.h"

namespace Nuvra
{
class Motion : public NamedObject
{
    NUVRA_DECLARE_OBJECT_CLASS(Motion, NamedObject)
public:
    Motion(MemLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    virtual float GetAverageDuration() const = 0;
    virtual float GetAverageAngularSpeed() const = 0;
    virtual Vector3f GetAverageSpeed() const = 0;
    virtual float GetApparentSpeed() const = 0;
    virtual bool IsHumanMotion() const = 0;
    virtual bool IsLooping() const = 0;
    virtual bool IsLegacy() const = 0;
    virtual void AddUser(UserList& user) { m_UserList.AddUser(user); }

    UserList& GetUserList() { return m_UserList; }

protected:
    ~Motion() override = default;

    // "OnDidModifyMotion" to every user.
    void NotifyUsersOfModification();
    // "OnDidDeleteMotion" to every user, then every link is dropped.
    void NotifyUsersOfDeletionAndClear();

private:
    UserList m_UserList{this};
};
} // namespace Nuvra
