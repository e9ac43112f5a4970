#include "Runtime/Objects/PersistentManagerInterface.h"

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
        fileID = 0;
        pathID = 0;
    }
    int32_t LocalToInstanceID(int32_t, int64_t) override { return 0; }
    Object* FindOrCreateObject(int32_t) override { return nullptr; }
};

// Constant-initialised: a trivially destructible stateless object, usable
// from any static initialiser without ordering concerns.
NullPersistentManager s_NullPersistentManager;
PersistentManagerInterface* s_Installed = nullptr;
} // namespace

PersistentManagerInterface& GetPersistentManagerInterface()
{
    return s_Installed != nullptr ? *s_Installed : s_NullPersistentManager;
}

PersistentManagerInterface* SetPersistentManagerInterface(PersistentManagerInterface* implementation)
{
    PersistentManagerInterface* previous = s_Installed;
    s_Installed = implementation;
    return previous;
}
} // namespace Nuvra
