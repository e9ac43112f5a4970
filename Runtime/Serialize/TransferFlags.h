#pragma once
// The two flag words of serialization.
//
// Transfer flags travel with a whole field-list run: the backend holds them
// and every class body can read them (GetFlags()). Meta flags belong to one
// field (the third argument of Transfer) and end up on its type-tree node.
//
//   BinaryStreamWriter writer(kTransferSerializedFile);   // references as (file ID, path ID)
//   transfer.Transfer(m_GameObject, "m_GameObject", kMetaStrongReference);
//
// Bits not named here belong to the class bodies and pass through unchanged.

#include <cstdint>

namespace Nuvra
{
enum TransferInstructionFlags : uint32_t
{
    kTransferNoFlags = 0,
    // The stream is a serialized file: object references are stored as
    // (file ID, path ID) instead of instance IDs.
    kTransferSerializedFile = 0x1,
    // With meta flag kMetaNoIndex, a generated type-tree node gets no index.
    kTransferNoIndexForMetaNoIndex = 0x20,
    // The data has the other byte order.
    kTransferSwapEndian = 0x200,
    // The type tree is generated to be compared with a stored one.
    kTransferTreeForComparison = 0x2000,
    // Copy between live objects: links to containers are skipped.
    kTransferCopyLiveObjects = 0x4000,
    // References are resolved at once by creating their unread targets.
    kTransferResolveImmediately = 0x800000,
    // A clone reads its copied data.
    kTransferCloneRead = 0x10000000,
};

enum TransferMetaFlags : uint32_t
{
    kMetaNoFlags = 0,
    // On the two fields of an object reference and on the "Array" node of
    // every string; stored as is.
    kMetaReferenceField = 0x1,
    // A strong reference: the ID collector follows it.
    kMetaStrongReference = 0x40,
    // With kTransferNoIndexForMetaNoIndex: left out of the index numbering.
    kMetaNoIndex = 0x1000,
    // The field's data is followed by padding to a multiple of 4.
    kMetaAlignBytes = 0x4000,
    // Some field inside is padded, so the node cannot be copied or skipped by
    // its byte size.
    kMetaAnyChildAligned = 0x8000,
};

// Target platform of a writer: the platform the program runs on.
constexpr int32_t kTargetPlatformRunning = -2;
} // namespace Nuvra
