// A procedural noise-and-blend output at 1024 x 1024 with its mip chain
// through the procedural kit (link once, then request and compute), against
// the same value noise and blend written as one plain loop over the pixels,
// with the same box-filtered mips: the lower bound of the kit's node-by-node
// evaluation.

#include "Platform/ProceduralKit/KitEngine.h"
#include "Platform/ProceduralKit/KitGenerator.h"
#include "Platform/ProceduralKit/KitLinker.h"
#include "Tools/ProceduralGen/ProceduralDescription.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
namespace Kit = ProceduralKit;

// The kit side builds an assembly from a JSON graph, links it into a block, starts an engine on
// that block, and then requests, computes and ends a pass in each iteration. Images come back
// through Deliver, which frees what Allocate handed out. The plain loop calls the kit's own
// ValueNoise per pixel, blends two colours and appends the mips to one buffer. These constants
// repeat the numbers in the description string, and the two must change together or the sides no
// longer do the same work.
constexpr int32_t kSide = 1024;
constexpr int32_t kCells = 8;
constexpr int32_t kOctaves = 4;
constexpr uint32_t kSeed = 5;
constexpr float kDark[4] = {0.1f, 0.12f, 0.15f, 1.0f};
constexpr float kLight[4] = {0.9f, 0.85f, 0.8f, 1.0f};

// Nodes refer to each other by position: the blend goes from node 1, the dark colour, to node 2,
// the light one, with the noise in node 0 as its mask. The output size is given as powers of two,
// so 10 means 1,024.
const char kDescription[] = R"({"graphs": [{"prototype": "Bench",
  "inputs": [{"uid": 1, "identifier": "$outputsize", "type": 8, "default": [10, 10]},
             {"uid": 2, "identifier": "$randomseed", "type": 4, "default": [5]}],
  "outputs": [{"uid": 10, "nodes": [{"kind": "noise", "cells": 8, "octaves": 4},
                                    {"kind": "constant", "colour": [0.1, 0.12, 0.15, 1.0]},
                                    {"kind": "constant", "colour": [0.9, 0.85, 0.8, 1.0]},
                                    {"kind": "blend", "a": 1, "b": 2, "mask": 0}]}]}]})";

// aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up: 100
// bytes at 16 become 115 / 16 * 16 = 112.
void* Allocate(size_t bytes, size_t alignment, void*)
{
    return std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
}

// Takes over the pixels and frees them, which fits memory from aligned_alloc. Reading the last
// byte first keeps the result in use.
void Deliver(const Kit::KitOutputImage& image, void*)
{
    benchmark::DoNotOptimize(image.m_Pixels[image.m_ByteCount - 1]);
    std::free(image.m_Pixels);
}

void NoiseBlendKit(benchmark::State& state)
{
    std::vector<uint8_t> assembly;
    std::string error;
    Kit::LinkerContext* linkerContext = nullptr;
    Kit::LinkerHandle* linker = nullptr;
    Kit::EngineContext* engineContext = nullptr;
    Kit::EngineHandle* engine = nullptr;
    const void* block = nullptr;
    size_t size = 0;
    uint32_t uid = 0;
    Kit::ShuffleRecord record{};
    // Each channel c is taken from channel c of output 10, the uid in the description, so the
    // shuffle leaves the order unchanged.
    for (uint32_t c = 0; c < 4; ++c)
        record.m_Channels[c] = {10, c, 0.0f, 0.0f};
    // Each step uses what an earlier one produced, and the || chain stops at the first failure.
    // The uid filled in by CreateShuffledOutput is the one requested in the loop, not 10.
    if (!ProceduralTools::BuildAssembly(kDescription, assembly, error) ||
        Kit::CreateLinkerContext(&linkerContext, 0x10001, Kit::kKitVersion) != Kit::kKitOk ||
        Kit::CreateLinkerHandle(&linker, linkerContext) != Kit::kKitOk ||
        Kit::substanceLinkerHandlePushAssemblyMemory(linker, assembly.data(), assembly.size()) != Kit::kKitOk ||
        Kit::CreateShuffledOutput(linker, &uid, Kit::kKitFormatRGBA8, 0, Kit::kShufflePerChannel, &record) != Kit::kKitOk ||
        Kit::substanceLinkerHandleLink(linker, &block, &size) != Kit::kKitOk ||
        Kit::CreateEngineContext(&engineContext, Kit::EngineCallbacks{nullptr, &Allocate, &Deliver}) != Kit::kKitOk ||
        Kit::substanceHandleInit(&engine, engineContext, block, size, nullptr) != Kit::kKitOk)
    {
        state.SkipWithError("the kit did not link the benchmark graph");
        return;
    }
    for (auto _ : state)
    {
        Kit::PushOutputs(engine, Kit::kPushOutputsRequest, &uid, 1, 0);
        Kit::Compute(engine, 0);
        Kit::EndPass(engine);
    }
    // The engine was started on the block that came from the linker, so the engine side is
    // released first, and each handle before its context.
    Kit::ReleaseEngineHandle(engine);
    Kit::ReleaseEngineContext(engineContext);
    Kit::ReleaseLinkerHandle(linker);
    Kit::ReleaseLinkerContext(linkerContext);
}

// Clamps before converting, since a float outside the byte's range has no defined conversion, and
// adds 0.5 to round: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t ToByte(float v)
{
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void NoiseBlendPlainLoop(benchmark::State& state)
{
    std::vector<uint8_t> chain;
    for (auto _ : state)
    {
        // Cuts the buffer back to the top level, 4,194,304 bytes, while keeping the capacity
        // gained in the first iteration.
        chain.assign(size_t(kSide) * kSide * 4, 0);
        for (int32_t y = 0; y < kSide; ++y)
        {
            // Samples at pixel centres: row 0 gives 0.5 / 1024.
            const float v = (float(y) + 0.5f) / float(kSide);
            uint8_t* row = chain.data() + size_t(y) * kSide * 4;
            for (int32_t x = 0; x < kSide; ++x)
            {
                const float t = Kit::ValueNoise((float(x) + 0.5f) / float(kSide), v, kCells, kOctaves, 0.0f, kSeed);
                for (int c = 0; c < 4; ++c)
                    row[x * 4 + c] = ToByte(kDark[c] + (kLight[c] - kDark[c]) * t);
            }
        }
        size_t at = 0;
        for (int32_t side = kSide; side > 1; side /= 2)
        {
            const size_t levelBytes = size_t(side) * side * 4;
            // Each level is a quarter of the one before. The resize comes before the pointers are
            // taken because it may move the buffer. The first pass grows it to 4,194,304 +
            // 1,048,576 bytes, and the last, at side 2, adds 4 bytes for the single pixel.
            chain.resize(at + levelBytes + levelBytes / 4);
            Kit::DownsampleBox(chain.data() + at, side, side, chain.data() + at + levelBytes);
            at += levelBytes;
        }
        benchmark::DoNotOptimize(chain.data());
    }
}
} // namespace
} // namespace Nuvra

BENCHMARK(Nuvra::NoiseBlendKit)->Name("ProceduralNoiseBlend1024/ProceduralKit")->Unit(benchmark::kMillisecond);
BENCHMARK(Nuvra::NoiseBlendPlainLoop)->Name("ProceduralNoiseBlend1024/plainLoop")->Unit(benchmark::kMillisecond);
