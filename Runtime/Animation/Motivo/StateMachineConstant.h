/*
 * Defines the state machine records and how each one passes its fields to a serialization backend.
 * A state machine owns arrays of links to states, any-state transitions and selector states; those
 * lead on to transitions, conditions and blend trees. The Transfer templates serve reading and
 * writing alike, and remapping backends are given no fields. StateConstant alone carries a version
 * here, and after reading older data it converts clip IDs to the indexes that current data holds.
 */
#pragma once
// The blob records of an animator controller's state machines: states with
// their blend trees and outgoing transitions, transitions with their
// conditions, and the selector nodes (entries and exits of sub-state
// machines) that lead a transition on to its final state.
//
// A destination below kSelectorStateBase is a state index; from it on, the
// selector state of index destination - kSelectorStateBase.

#include "Runtime/Animation/Motivo/BlendTreeConstant.h"
#include "Runtime/Serialize/BlobArray.h"
#include "Runtime/Serialize/OffsetPtr.h"

#include <cstdint>

namespace Nuvra::Motivo
{
constexpr uint32_t kSelectorStateBase = 30000;

// 29999 is still an ordinary state index, while 30002 means selector state 2. A machine must
// therefore have at most 30000 states for its indexes to stay distinct from selectors.
inline bool IsSelectorDestination(uint32_t destination)
{
    return destination >= kSelectorStateBase;
}

// These numbers are stored in m_ConditionMode, so renumbering them would change the meaning of
// existing data. The value 5 has no enumerator.
enum ConditionMode : uint32_t
{
    kConditionIf = 1,
    kConditionIfNot = 2,
    kConditionGreater = 3,
    kConditionLess = 4,
    kConditionEquals = 6,
    kConditionNotEqual = 7,
};

// Stored by number as well, so existing values have to keep their meaning.
enum InterruptionSource : uint32_t
{
    kInterruptionNone = 0,
    kInterruptionSource = 1,
    kInterruptionDestination = 2,
    kInterruptionSourceThenDestination = 3,
    kInterruptionDestinationThenSource = 4,
};

struct ConditionConstant
{
    static constexpr const char* kTypeName = "ConditionConstant";

    // A plain integer and not the enum, so it transfers directly and a stored number without an
    // enumerator is kept unchanged.
    uint32_t m_ConditionMode = kConditionIf;
    uint32_t m_EventID = 0; // the tested parameter's m_ID
    float m_EventThreshold = 0.0f;
    float m_ExitTime = 0.0f;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Decided at compile time: for a remapping backend the calls below are not even
        // instantiated.
        if constexpr (!TransferFunction::kIsRemapper)
        {
            transfer.Transfer(m_ConditionMode, "m_ConditionMode");
            transfer.Transfer(m_EventID, "m_EventID");
            transfer.Transfer(m_EventThreshold, "m_EventThreshold");
            transfer.Transfer(m_ExitTime, "m_ExitTime");
        }
    }
};

struct TransitionConstant
{
    static constexpr const char* kTypeName = "TransitionConstant";

    BlobArray<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;
    // Either a state index or a selector; test it with IsSelectorDestination before indexing the
    // state array.
    uint32_t m_DestinationState = 0;
    uint32_t m_FullPathID = 0;
    uint32_t m_ID = 0;
    uint32_t m_UserID = 0;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    // Transferred whether or not m_HasExitTime is set, so the value alone does not show that an
    // exit time applies.
    float m_ExitTime = 0.9f;
    bool m_HasExitTime = false;
    bool m_HasFixedDuration = false;
    InterruptionSource m_InterruptionSource = kInterruptionNone;
    bool m_OrderedInterruption = true;
    bool m_CanTransitionToSelf = false;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (!TransferFunction::kIsRemapper)
        {
            transfer.Transfer(m_ConditionConstantArray, "m_ConditionConstantArray");
            transfer.Transfer(m_DestinationState, "m_DestinationState");
            transfer.Transfer(m_FullPathID, "m_FullPathID");
            transfer.Transfer(m_ID, "m_ID");
            transfer.Transfer(m_UserID, "m_UserID");
            transfer.Transfer(m_TransitionDuration, "m_TransitionDuration");
            transfer.Transfer(m_TransitionOffset, "m_TransitionOffset");
            transfer.Transfer(m_ExitTime, "m_ExitTime");
            transfer.Transfer(m_HasExitTime, "m_HasExitTime");
            transfer.Transfer(m_HasFixedDuration, "m_HasFixedDuration");
            // The two one-byte flags above are padded out here, so that the four-byte value after
            // them starts aligned.
            transfer.Align();
            // The enum passes through an int32_t local, because the backend needs an integer it
            // can both read from and write to. When reading, the copy back stores the new value;
            // when writing, it puts back the same one. No range check is made.
            int32_t source = int32_t(m_InterruptionSource);
            transfer.Transfer(source, "m_InterruptionSource");
            m_InterruptionSource = InterruptionSource(uint32_t(source));
            transfer.Transfer(m_OrderedInterruption, "m_OrderedInterruption");
            transfer.Transfer(m_CanTransitionToSelf, "m_CanTransitionToSelf");
            transfer.Align();
        }
    }
};

struct SelectorTransitionConstant
{
    static constexpr const char* kTypeName = "SelectorTransitionConstant";

    // Follows the same numbering as a state transition's destination, so one selector can lead to
    // another.
    uint32_t m_Destination = 0;
    BlobArray<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (!TransferFunction::kIsRemapper)
        {
            transfer.Transfer(m_Destination, "m_Destination");
            transfer.Transfer(m_ConditionConstantArray, "m_ConditionConstantArray");
        }
    }
};

struct SelectorStateConstant
{
    static constexpr const char* kTypeName = "SelectorStateConstant";

    BlobArray<OffsetPtr<SelectorTransitionConstant>> m_TransitionConstantArray;
    uint32_t m_FullPathID = 0;
    // True for an entry selector, false for an exit.
    bool m_IsEntry = true;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (!TransferFunction::kIsRemapper)
        {
            transfer.Transfer(m_TransitionConstantArray, "m_TransitionConstantArray");
            transfer.Transfer(m_FullPathID, "m_FullPathID");
            transfer.Transfer(m_IsEntry, "m_IsEntry");
            transfer.Align();
        }
    }
};

// How states stored before version 3 named their clips: a node's clip ID
// found at position p of an entry's IDs is clip m_IndexOffset + p.
struct LeafInfoConstant
{
    static constexpr const char* kTypeName = "LeafInfoConstant";

    BlobArray<uint32_t> m_IDArray;
    uint32_t m_IndexOffset = 0;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (!TransferFunction::kIsRemapper)
        {
            transfer.Transfer(m_IDArray, "m_IDArray");
            transfer.Transfer(m_IndexOffset, "m_IndexOffset");
        }
    }
};

struct StateConstant
{
    static constexpr const char* kTypeName = "StateConstant";
    static constexpr int kVersion = 3;
    // Versions 1 and 2 hold clip IDs in their blend tree nodes; version 3 holds clip indexes.
    static constexpr int kLastVersionWithClipIDs = 2;
    static constexpr int kLastVersionWithoutCycleOffset = 1;

    BlobArray<OffsetPtr<TransitionConstant>> m_TransitionConstantArray;
    // Per motion set, an index into m_BlendTreeConstantArray; -1 for none.
    BlobArray<int32_t> m_BlendTreeConstantIndexArray;
    // Several motion sets may share one tree, since they refer to it by index. Links in this array
    // can be null, and ConvertStateClipIDs passes over those.
    BlobArray<OffsetPtr<BlendTreeConstant>> m_BlendTreeConstantArray;
    uint32_t m_NameID = 0;
    uint32_t m_PathID = 0;
    uint32_t m_FullPathID = 0;
    uint32_t m_TagID = 0;
    uint32_t m_SpeedParamID = 0;
    uint32_t m_MirrorParamID = 0;
    uint32_t m_CycleOffsetParamID = 0;
    float m_Speed = 1.0f;
    float m_CycleOffset = 0.0f;
    bool m_IKOnFeet = true;
    bool m_WriteDefaultValues = true;
    bool m_Loop = false;
    bool m_Mirror = false;

    // Defined further down because its body calls ConvertStateClipIDs, which is declared after
    // this struct.
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Clip IDs of every node of the state's trees turned into clip indexes
// through the leaf infos; the last matching entry wins.
void ConvertStateClipIDs(StateConstant& state, const BlobArray<LeafInfoConstant>& leafInfos);

struct StateMachineConstant
{
    static constexpr const char* kTypeName = "StateMachineConstant";

    BlobArray<OffsetPtr<StateConstant>> m_StateConstantArray;
    BlobArray<OffsetPtr<TransitionConstant>> m_AnyStateTransitionConstantArray;
    // A selector destination has kSelectorStateBase subtracted before it indexes this array.
    BlobArray<OffsetPtr<SelectorStateConstant>> m_SelectorStateConstantArray;
    uint32_t m_DefaultState = 0;
    uint32_t m_MotionSetCount = 0;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (!TransferFunction::kIsRemapper)
        {
            transfer.Transfer(m_StateConstantArray, "m_StateConstantArray");
            transfer.Transfer(m_AnyStateTransitionConstantArray, "m_AnyStateTransitionConstantArray");
            transfer.Transfer(m_SelectorStateConstantArray, "m_SelectorStateConstantArray");
            transfer.Transfer(m_DefaultState, "m_DefaultState");
            transfer.Transfer(m_MotionSetCount, "m_MotionSetCount");
        }
    }
};

template <class TransferFunction> void StateConstant::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsRemapper)
    {
        return;
    }
    else
    {
        // This names the version of the current layout; the checks at the end ask about the
        // version found in the data being read.
        transfer.SetVersion(kVersion);
        transfer.Transfer(m_TransitionConstantArray, "m_TransitionConstantArray");
        transfer.Transfer(m_BlendTreeConstantIndexArray, "m_BlendTreeConstantIndexArray");
        transfer.Transfer(m_BlendTreeConstantArray, "m_BlendTreeConstantArray");
        transfer.Transfer(m_NameID, "m_NameID");
        transfer.Transfer(m_PathID, "m_PathID");
        transfer.Transfer(m_FullPathID, "m_FullPathID");
        transfer.Transfer(m_TagID, "m_TagID");
        transfer.Transfer(m_SpeedParamID, "m_SpeedParamID");
        transfer.Transfer(m_MirrorParamID, "m_MirrorParamID");
        transfer.Transfer(m_CycleOffsetParamID, "m_CycleOffsetParamID");
        transfer.Transfer(m_Speed, "m_Speed");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(m_IKOnFeet, "m_IKOnFeet");
        transfer.Transfer(m_WriteDefaultValues, "m_WriteDefaultValues");
        transfer.Transfer(m_Loop, "m_Loop");
        transfer.Transfer(m_Mirror, "m_Mirror");
        // Closes the run of four one-byte flags before anything else is transferred.
        transfer.Align();
        // Upgrades apply just to the backend that can tell the stored version. Data of version 1
        // goes through both steps, version 2 through the second alone, and version 3 through
        // neither.
        if constexpr (TransferFunction::kIsGuidedReader)
        {
            // Replaces whatever the transfer above left in the field, so states this old start
            // with no offset.
            if (transfer.IsStoredVersionAtMost(kLastVersionWithoutCycleOffset))
                m_CycleOffset = 0.0f;
            if (transfer.IsStoredVersionAtMost(kLastVersionWithClipIDs))
            {
                // The leaf infos are needed for the conversion alone, so they stay local and do
                // not become part of the state.
                BlobArray<LeafInfoConstant> leafInfos;
                transfer.Transfer(leafInfos, "m_LeafInfoArray");
                // Has to run after the blend trees have been read, and just once per state: a
                // second pass would take the new indexes for IDs and could match them again.
                ConvertStateClipIDs(*this, leafInfos);
            }
        }
    }
}
} // namespace Nuvra::Motivo
