// The device client against what it stands in front of, side by side in
// one run. Each iteration is 10,000 sequences of SetWorldMatrix, SetTextures
// (two bindings) and DrawBuffers (one stream, one range):
//   ClientPassThrough10000: through an unthreaded client over the recording
//     device, against the same calls on that device directly;
//   ClientRecord10000: through a detached client into a growable stream,
//     against memcpy of the same payload bytes into a buffer.

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int kSequences = 10000;

struct Sequence
{
    Matrix4x4f m_World;
    GfxTextureBinding m_Bindings[2] = {{0, 0, 3}, {1, 1, 4}};
    VertexStreamSource m_Stream;
    DrawBuffersRange m_Range;
    VertexDeclaration* m_Declaration = nullptr;
};

void RunSequences(GfxDevice& device, Sequence& sequence)
{
    for (int i = 0; i < kSequences; ++i)
    {
        sequence.m_World.m_Data[12] = static_cast<float>(i);
        device.SetWorldMatrix(sequence.m_World);
        device.SetTextures(kShaderFragment, 2, sequence.m_Bindings);
        device.DrawBuffers(nullptr, &sequence.m_Stream, 1, &sequence.m_Range, 1, sequence.m_Declaration, 1);
    }
}

Sequence MakeSequence(GfxDevice& device)
{
    Sequence sequence;
    sequence.m_World.SetIdentity();
    sequence.m_Stream.m_Buffer = device.CreateVertexBuffer();
    sequence.m_Stream.m_Stride = 24;
    sequence.m_Range.m_VertexCount = 36;
    VertexChannelsLayout layout{};
    layout.m_Channels[0].m_Dimension = 3;
    sequence.m_Declaration = device.GetVertexDeclaration(layout);
    return sequence;
}

void RecordingDeviceDirect(benchmark::State& state)
{
    // Made as the client's real device is, on the heap.
    RecordingGfxDevice* device = CreateRecordingGfxDevice();
    Sequence sequence = MakeSequence(*device);
    for (auto _ : state)
    {
        RunSequences(*device, sequence);
        benchmark::ClobberMemory();
    }
    device->DeleteBuffer(sequence.m_Stream.m_Buffer);
    NUVRA_DELETE(device, kMemGfxDevice);
}

void UnthreadedClient(benchmark::State& state)
{
    GfxDeviceClient client(false, 0);
    client.AttachRealDevice(CreateRecordingGfxDevice());
    Sequence sequence = MakeSequence(client);
    for (auto _ : state)
    {
        RunSequences(client, sequence);
        benchmark::ClobberMemory();
    }
    client.DeleteBuffer(sequence.m_Stream.m_Buffer);
}

void DetachedClient(benchmark::State& state)
{
    GfxDeviceClient client(true, kGfxCreateThreaded | kGfxCreateClientOnly, 0);
    client.SetDetachedState();
    Sequence sequence = MakeSequence(client);
    for (auto _ : state)
    {
        client.GetCommandStream().ResetGrowable();
        RunSequences(client, sequence);
        benchmark::DoNotOptimize(client.GetCommandStream().GetBuffer());
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = client.GetCommandStream().GetCurrentSize();
    client.DeleteBuffer(sequence.m_Stream.m_Buffer);
}

// The same bytes the detached client writes per sequence, copied in place:
// id and matrix, id, stage, count and bindings, id and the draw's header,
// stream and range.
void Memcpy(benchmark::State& state)
{
    Sequence sequence;
    sequence.m_World.SetIdentity();
    const size_t perSequence = 4 + 64 + 4 + 8 + sizeof(sequence.m_Bindings) + 4 + 4 + 64 +
                               sizeof(VertexStreamSource) + sizeof(DrawBuffersRange);
    std::vector<uint8_t> buffer(perSequence * kSequences + 64);
    const uint8_t header[64] = {};
    for (auto _ : state)
    {
        uint8_t* out = buffer.data();
        for (int i = 0; i < kSequences; ++i)
        {
            sequence.m_World.m_Data[12] = static_cast<float>(i);
            const uint32_t ids[3] = {kGfxCmd_SetWorldMatrix, kGfxCmd_SetTextures, kGfxCmd_DrawBuffers};
            std::memcpy(out, &ids[0], 4);
            std::memcpy(out + 4, sequence.m_World.m_Data, 64);
            out += 68;
            const int32_t textures[3] = {static_cast<int32_t>(ids[1]), kShaderFragment, 2};
            std::memcpy(out, textures, 12);
            std::memcpy(out + 12, sequence.m_Bindings, sizeof(sequence.m_Bindings));
            out += 12 + sizeof(sequence.m_Bindings);
            std::memcpy(out, &ids[2], 4);
            std::memcpy(out + 8, header, 64);
            std::memcpy(out + 72, &sequence.m_Stream, sizeof(VertexStreamSource));
            std::memcpy(out + 72 + sizeof(VertexStreamSource), &sequence.m_Range, sizeof(DrawBuffersRange));
            out += 72 + sizeof(VertexStreamSource) + sizeof(DrawBuffersRange);
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(RecordingDeviceDirect)->Name("ClientPassThrough10000/RecordingDeviceDirect");
BENCHMARK(UnthreadedClient)->Name("ClientPassThrough10000/UnthreadedClient");
BENCHMARK(Memcpy)->Name("ClientRecord10000/Memcpy");
BENCHMARK(DetachedClient)->Name("ClientRecord10000/DetachedClient");
} // namespace
} // namespace Nuvra
