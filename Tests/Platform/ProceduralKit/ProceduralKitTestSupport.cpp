/*
 * Runs the procedural kit end to end for its tests: JSON becomes an assembly, the linker turns
 * pushed assemblies into a block, and the engine started on that block computes images that are
 * collected by UID. The order is Push, LinkAndInit, then InputIndex or Generate, because the last
 * two work on the engine handle. Deliver copies the pixels it is handed and frees them, so tests
 * only hold their own copies.
 */
#include "Tests/Platform/ProceduralKit/ProceduralKitTestSupport.h"

#include "Tools/ProceduralGen/ProceduralDescription.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace Nuvra::ProceduralKit::Testing
{
namespace
{
// The linker callback carries no user pointer, so the run being linked is
// a global, as it is for the engine's own caller.
KitRun* g_Linking = nullptr;

void OnUidChanged(uint32_t kind, uint32_t previous, uint32_t next)
{
    if (g_Linking != nullptr)
        g_Linking->m_Changes.push_back({kind, previous, next});
}

void* Allocate(size_t bytes, size_t alignment, void*)
{
    // std::aligned_alloc wants a multiple of the alignment, so the size is rounded up, and one
    // more unit keeps a zero-byte request from becoming a zero-size allocation. For 100 bytes at
    // alignment 16 that is 112 + 16 = 128. The alignment is a divisor and must not be zero.
    return std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment + alignment);
}

void Deliver(const KitOutputImage& image, void* user)
{
    auto& delivered = *static_cast<std::map<uint32_t, Image>*>(user);
    Image& out = delivered[image.m_Uid];
    out.m_Width = image.m_Width;
    out.m_Height = image.m_Height;
    out.m_MipCount = image.m_MipCount;
    out.m_Format = image.m_Format;
    out.m_Bytes.assign(image.m_Pixels, image.m_Pixels + image.m_ByteCount);
    // The buffer ends here, after the copy above; free is the counterpart of the aligned_alloc in
    // Allocate.
    std::free(image.m_Pixels);
}
} // namespace

std::vector<uint8_t> Assemble(const std::string& json)
{
    std::vector<uint8_t> assembly;
    std::string error;
    EXPECT_TRUE(ProceduralTools::BuildAssembly(json, assembly, error)) << error;
    return assembly;
}

std::string ThreeOutputDescription()
{
    return R"({"graphs": [{"prototype": "Stone",
      "inputs": [{"uid": 1, "identifier": "$outputsize", "type": 8, "default": [8, 8]},
                 {"uid": 2, "identifier": "$randomseed", "type": 4, "default": [3]},
                 {"uid": 3, "identifier": "tint", "type": 3, "default": [0.8, 0.3, 0.2, 1.0]}],
      "outputs": [
        {"uid": 10, "usage": 0, "nodes": [{"kind": "noise", "cells": 4, "octaves": 4},
                                          {"kind": "constant", "colour": [0.1, 0.1, 0.1, 1]},
                                          {"kind": "input", "input": "tint"},
                                          {"kind": "blend", "a": 1, "b": 2, "mask": 0}]},
        {"uid": 11, "usage": 1, "nodes": [{"kind": "checker", "cells": 8}]},
        {"uid": 12, "usage": 2, "nodes": [{"kind": "linear", "angle": 0.0}]}]}]})";
}

KitRun::KitRun()
{
    EXPECT_EQ(CreateLinkerContext(&m_LinkerContext, 0x10001, kKitVersion), kKitOk);
    EXPECT_EQ(SetLinkerCallback(m_LinkerContext, kLinkerCallbackUidChanged, &OnUidChanged), kKitOk);
    EXPECT_EQ(CreateLinkerHandle(&m_Linker, m_LinkerContext), kKitOk);
    EXPECT_EQ(CreateEngineContext(&m_EngineContext, EngineCallbacks{&m_Delivered, &Allocate, &Deliver}), kKitOk);
}

KitRun::~KitRun()
{
    // Each handle goes before the context it was created from.
    ReleaseEngineHandle(m_Engine);
    ReleaseEngineContext(m_EngineContext);
    ReleaseLinkerHandle(m_Linker);
    ReleaseLinkerContext(m_LinkerContext);
}

int32_t KitRun::Push(const std::vector<uint8_t>& assembly)
{
    // Set only while the push runs, so a change reported at another time, LinkAndInit included, is
    // dropped by OnUidChanged.
    g_Linking = this;
    const int32_t result = substanceLinkerHandlePushAssemblyMemory(m_Linker, assembly.data(), assembly.size());
    g_Linking = nullptr;
    return result;
}

bool KitRun::LinkAndInit()
{
    const void* block = nullptr;
    size_t size = 0;
    return substanceLinkerHandleLink(m_Linker, &block, &size) == kKitOk &&
           substanceHandleInit(&m_Engine, m_EngineContext, block, size, nullptr) == kKitOk;
}

int32_t KitRun::InputIndex(const char* identifier, size_t nth) const
{
    SubstanceInputDesc desc{};
    // nth is decremented only on a matching identifier: with nth = 1 the first match leaves 0 and
    // the second is returned. The scan stops at the first index the engine does not accept.
    for (uint32_t i = 0; GetInputDesc(m_Engine, i, &desc) == kKitOk; ++i)
        if (std::strcmp(desc.m_Identifier, identifier) == 0 && nth-- == 0)
            return int32_t(i);
    return -1;
}

std::map<uint32_t, Image> KitRun::Generate(const std::vector<uint32_t>& uids)
{
    // Without this the result would also hold images from earlier passes.
    m_Delivered.clear();
    EXPECT_EQ(PushOutputs(m_Engine, kPushOutputsRequest, uids.data(), uint32_t(uids.size()), 0), kKitOk);
    EXPECT_EQ(Compute(m_Engine, 0), kKitOk);
    EXPECT_EQ(EndPass(m_Engine), kKitOk);
    return m_Delivered;
}
} // namespace Nuvra::ProceduralKit::Testing
