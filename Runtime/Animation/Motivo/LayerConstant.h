#pragma once
// LayerConstant: one layer of an animator controller: which state machine
// (and which of its motion sets) it plays, its masks, how it blends over
// the layers below and its initial weight.

#include "Runtime/Animation/Motivo/HumanPoseMask.h"
#include "Runtime/Animation/Motivo/SkeletonMask.h"
#include "Runtime/Serialize/OffsetPtr.h"

#include <cstdint>

namespace Nuvra::Motivo
{
enum LayerBlendingMode : uint32_t
{
    kLayerBlendingOverride = 0,
    kLayerBlendingAdditive = 1,
};

struct LayerConstant
{
    static constexpr const char* kTypeName = "LayerConstant";

    uint32_t m_StateMachineIndex = 0;
    // 0 for the layer that owns the state machine, k for a synced layer
    // playing motion set k of it.
    uint32_t m_StateMachineMotionSetIndex = 0;
    HumanPoseMask m_BodyMask;
    OffsetPtr<SkeletonMask> m_SkeletonMask;
    uint32_t m_Binding = 0;
    LayerBlendingMode m_LayerBlendingMode = kLayerBlendingOverride;
    float m_DefaultWeight = 1.0f;
    bool m_IKPass = true;
    bool m_SyncedLayerAffectsTiming = false;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (TransferFunction::kIsRemapper)
        {
            return;
        }
        else
        {
            transfer.Transfer(m_StateMachineIndex, "m_StateMachineIndex");
            transfer.Transfer(m_StateMachineMotionSetIndex, "m_StateMachineMotionSetIndex");
            transfer.Transfer(m_BodyMask, "m_BodyMask");
            transfer.Transfer(m_SkeletonMask, "m_SkeletonMask");
            transfer.Transfer(m_Binding, "m_Binding");
            // The enumeration travels as a plain int; a field absent from a
            // stored tree keeps what the layer held.
            int32_t mode = int32_t(m_LayerBlendingMode);
            transfer.Transfer(mode, "(int&)m_LayerBlendingMode");
            m_LayerBlendingMode = LayerBlendingMode(uint32_t(mode));
            transfer.Transfer(m_DefaultWeight, "m_DefaultWeight");
            transfer.Transfer(m_IKPass, "m_IKPass");
            transfer.Transfer(m_SyncedLayerAffectsTiming, "m_SyncedLayerAffectsTiming");
            transfer.Align();
        }
    }
};
} // namespace Nuvra::Motivo
