/*
 * Holds the global slot through which the object model reaches the persistent manager, set up with
 * a stateless implementation that knows no stored object.
 */
#include "Runtime/Objects/PersistentManagerInterface.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
class NullPersistentManager final : public PersistentManagerInterface
{
public:
    Object* LoadObject(int32_t) override { return nullptr; }
    Object* FindLoadedPendingObject(int32_t) override { return nullptr; }
    bool IsObjectAvailable(int32_t) override { return false; }
    void MakeObjectUnpersistent(int32_t, bool) override {}
    void InstanceIDToLocal(int32_t, int32_t& fileID, int64_t& pathID) override
    {
        // Both outputs are written even here, so a caller's uninitialised variables never keep
        // garbage.
        fileID = 0;
        pathID = 0;
    }
    int32_t LocalToInstanceID(int32_t, int64_t) override { return 0; }
    Object* FindOrCreateObject(int32_t) override { return nullptr; }
};

NullPersistentManager s_NullPersistentManager;
// constinit rejects a slot that would need run-time construction, so static constructors in other
// files can already use it.
constinit ServiceSlot<PersistentManagerInterface> s_Slot(s_NullPersistentManager);
} // namespace

PersistentManagerInterface& GetPersistentManagerInterface()
{
    return s_Slot.Get();
}

PersistentManagerInterface* SetPersistentManagerInterface(PersistentManagerInterface* implementation)
{
    return s_Slot.Install(implementation);
}
} // namespace Nuvra
