#include "Runtime/Objects/Behaviour.h"

#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra
{
namespace
{
// The meta flags the stored switch carries.
constexpr uint32_t kEnabledMetaFlags = 0x101;
} // namespace

Behaviour::Behaviour(MemLabel label, ObjectCreationMode mode) : Component(label, mode) {}

// Leaving the lists happened before (destruction deactivates first), so the
// destructor touches no shared state and may run on any thread.
Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled)
{
    if (GetEnabled() == enabled)
        return;
    m_Enabled = enabled ? 1 : 0;
    UpdateEnabledState(IsActive());
}

void Behaviour::UpdateEnabledState(bool active)
{
    // The flag changes before the hook runs, so a hook that asks sees the new state.
    if (active && GetEnabled())
    {
        if (m_Added == 0)
        {
            m_Added = 1;
            AddToManager();
        }
    }
    else if (m_Added != 0)
    {
        m_Added = 0;
        RemoveFromManager();
    }
}

void Behaviour::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    UpdateEnabledState(IsActive());
}

void Behaviour::Deactivate(DeactivateOperation)
{
    if (m_Added == 0)
        return;
    m_Added = 0;
    RemoveFromManager();
}

void Behaviour::CleanupBeforeDestroy()
{
    // The destructor may run on the deletion thread, and the update lists
    // belong to the main thread: a behaviour destroyed without being
    // deactivated leaves them here.
    Deactivate(kWillRemoveComponentDeactivate);
    Super::CleanupBeforeDestroy();
}

template <class TransferFunction> void Behaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", kEnabledMetaFlags);
    transfer.Align();
}

NUVRA_IMPLEMENT_OBJECT_CLASS(Behaviour)
} // namespace Nuvra
