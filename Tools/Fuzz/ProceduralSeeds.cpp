/*
 * Turns the built-in JSON descriptions into byte seeds for the procedural assembly fuzzer. Each
 * description is packed into an assembly, which is then pushed through a temporary linker to get
 * the linked block as well. Both forms are wanted because the fuzz target feeds its input to the
 * linker and also straight to the engine. A description that fails to pack adds nothing, and one
 * that packs but does not link adds only its assembly.
 */
#include "Tools/Fuzz/ProceduralSeeds.h"

#include "Platform/ProceduralKit/KitLinker.h"
#include "Tools/ProceduralGen/ProceduralDescription.h"

#include <string>

namespace Nuvra::Fuzz
{
namespace
{
// Sizes stay small so that the seeds generate quickly.
const char* const kDescriptions[] = {
    R"({"graphs": [{"prototype": "Every",
      "inputs": [{"uid": 1, "identifier": "$outputsize", "type": 8, "default": [3, 2]},
                 {"uid": 2, "identifier": "$randomseed", "type": 4, "default": [9]},
                 {"uid": 3, "identifier": "$time", "type": 0, "default": [0.5]},
                 {"uid": 4, "identifier": "tint", "type": 3, "default": [0.2, 0.4, 0.6, 1]},
                 {"uid": 5, "identifier": "picture", "type": 5},
                 {"uid": 6, "identifier": "pair", "type": 1, "default": [1, 2]},
                 {"uid": 7, "identifier": "triple", "type": 9, "default": [1, 2, 3]},
                 {"uid": 8, "identifier": "four", "type": 10, "default": [1, 2, 3, 4]},
                 {"uid": 9, "identifier": "three", "type": 2, "default": [1, 2, 3]}],
      "outputs": [
        {"uid": 20, "nodes": [{"kind": "noise", "cells": 2, "octaves": 3, "drift": 0.25},
                              {"kind": "levels", "source": 0, "low": 0.3, "high": 0.7},
                              {"kind": "input", "input": "tint"},
                              {"kind": "constant", "colour": [1, 1, 1, 1]},
                              {"kind": "blend", "a": 2, "b": 3, "mask": 1}]},
        {"uid": 21, "usage": 1, "format": "pvrtc4",
         "nodes": [{"kind": "radial", "centre": [0.5, 0.5], "radius": 0.4},
                   {"kind": "normal", "source": 0, "strength": 3}]},
        {"uid": 22, "nodes": [{"kind": "checker", "cells": 2}]},
        {"uid": 23, "nodes": [{"kind": "linear", "angle": 0.7}]},
        {"uid": 24, "nodes": [{"kind": "image", "input": "picture"}]}]}]})",
    R"({"graphs": [
      {"prototype": "A", "inputs": [{"uid": 1, "identifier": "$outputsize", "type": 8, "default": [2, 2]}],
       "outputs": [{"uid": 2, "nodes": [{"kind": "checker", "cells": 1}]}]},
      {"prototype": "B", "inputs": [{"uid": 3, "identifier": "$outputsize", "type": 8, "default": [1, 3]}],
       "outputs": [{"uid": 4, "format": "pvrtc4", "nodes": [{"kind": "linear"}]}]}]})",
};

// Answers an empty vector when any linker step fails, which the caller takes as having no block to
// add.
std::vector<uint8_t> LinkedBlock(const std::vector<uint8_t>& assembly)
{
    using namespace ProceduralKit;
    LinkerContext* context = nullptr;
    LinkerHandle* handle = nullptr;
    std::vector<uint8_t> block;
    const void* data = nullptr;
    size_t size = 0;
    // The steps depend on each other from left to right, and && stops at the first failure, so no
    // later call works with a context, handle or assembly that was refused. The block is copied
    // out while the linker handle that produced it still exists.
    if (CreateLinkerContext(&context, 0x10001, kKitVersion) == kKitOk && CreateLinkerHandle(&handle, context) == kKitOk &&
        substanceLinkerHandlePushAssemblyMemory(handle, assembly.data(), assembly.size()) == kKitOk &&
        substanceLinkerHandleLink(handle, &data, &size) == kKitOk)
        block.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    // The handle goes before the context it was created from. Both releases also run after a
    // failed step, when either pointer may still be null.
    ReleaseLinkerHandle(handle);
    ReleaseLinkerContext(context);
    return block;
}
} // namespace

// With both descriptions packing and linking, the result holds four seeds in the order assembly,
// block, assembly, block.
std::vector<std::vector<uint8_t>> MakeProceduralSeeds()
{
    std::vector<std::vector<uint8_t>> seeds;
    for (const char* description : kDescriptions)
    {
        std::vector<uint8_t> assembly;
        std::string error;
        if (!ProceduralTools::BuildAssembly(description, assembly, error))
            continue;
        // Linking has to come before the push below, which moves the assembly's bytes away.
        std::vector<uint8_t> block = LinkedBlock(assembly);
        seeds.push_back(std::move(assembly));
        if (!block.empty())
            seeds.push_back(std::move(block));
    }
    return seeds;
}
} // namespace Nuvra::Fuzz
