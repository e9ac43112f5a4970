#pragma once
// WeakPtrSharedData: the counted record behind a weak pointer. The owner of
// the target and every weak pointer to it hold one reference each; the owner
// clears the target when it dies, so weak pointers then read null, and the
// record itself goes with its last reference. It remembers the memory label
// it was allocated with, so any holder can release it.
//
//   struct ChannelShared : WeakPtrSharedData { using WeakPtrSharedData::WeakPtrSharedData; Channel* m_Target; };
//   ChannelShared* shared = NUVRA_NEW(ChannelShared, kMemAudio)(kMemAudio);
//   shared->AddRef();                 // a weak pointer takes it
//   shared->ReleaseShared();          // ... and drops it

#include "Runtime/Core/Utilities/ThreadSharedObject.h"

namespace Nuvra
{
class WeakPtrSharedData : public ThreadSharedObject
{
public:
    explicit WeakPtrSharedData(MemLabel label) : m_Label(label) {}

    MemLabel GetLabel() const { return m_Label; }
    // Drops one reference with the label the record was made with.
    void ReleaseShared() { Release(m_Label); }

protected:
    ~WeakPtrSharedData() override = default;

private:
    MemLabel m_Label;
};
} // namespace Nuvra
