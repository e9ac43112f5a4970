#pragma once
// Animators read from stored data of an older or narrower layout, for the
// fields no setter reaches (the optimised-rig switch among them):
//
//   ReadOld(*animator, OptimisedAnimatorLayout{});

#include "Runtime/Animation/Animator.h"
#include "Runtime/Serialize/BinaryStreamWriter.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeGuidedReader.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
// An animator stored for an optimised rig: no transform per skeleton node.
struct OptimisedAnimatorLayout
{
    static constexpr const char* kTypeName = "Animator";
    bool m_HasTransformHierarchy = false;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(3);
        transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy");
    }
};

template <class Layout> void ReadOld(Animator& animator, Layout old)
{
    TypeTree tree;
    TypeTreeGenerator generator(tree, kTransferNoFlags);
    generator.BeginNode("Base", "Animator", &old, kMetaNoFlags);
    old.Transfer(generator);
    generator.EndNode();
    dynamic_array<uint8_t> bytes(kMemSerialization);
    MemoryCacheWriter provider(bytes);
    BinaryStreamWriter writer;
    writer.GetCachedWriter().Open(&provider);
    old.Transfer(writer);
    writer.GetCachedWriter().Finish();
    MemoryCacheReader input(bytes);
    TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, tree.Root(), 0, bytes.size());
    reader.GetCachedReader().Open(&input, 0, bytes.size());
    ASSERT_NE(reader.BeginTransfer("Base", "Animator", nullptr, 0), TypeTreeGuidedReader::kFieldAbsent);
    animator.TransferGuidedRead(reader);
    reader.EndTransfer();
    reader.GetCachedReader().Close();
}
} // namespace Nuvra::Testing
