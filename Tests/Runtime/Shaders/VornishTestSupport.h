#pragma once
// Helpers of the Vornish and GPU program tests: a recording device of a
// chosen kind made current for a scope, the capability record restored
// after a test changes it, and a GPU program factory that makes plain
// programs and counts them.

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Services/GpuProgramBlob.h"
#include "Runtime/Files/Compression/CompressionType.h"
#include "Runtime/Files/Compression/ICompressor.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/GpuProgramTypes.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Shaders/VornishSamples.h"

#include <string>
#include <utility>
#include <vector>

namespace Nuvra::Testing
{

// A GLES sub-program record holding only its code: no keywords, bindings or
// parameters.
inline std::vector<uint8_t> PlainRecord(const char* code)
{
    SubProgramRecordWriter w;
    w.Word(kGpuProgramBlobMagic).Word(kGpuProgramGLES).Word(0).Word(0).Word(0).Word(0);
    w.String(code).Word(0).Word(0).Word(0).Word(0);
    return w.m_Bytes;
}

// Gives the shader its compressed sub-program blob: record 0 a plain
// "vertex" program, record 1 a plain "fragment" one. False when the blob
// could not be compressed.
inline bool SetVertexFragmentBlob(Shader& shader)
{
    SubProgramRecordWriter table;
    const std::vector<uint8_t> vertex = PlainRecord("vertex"), fragment = PlainRecord("fragment");
    table.Word(2).Word(20).Word(uint32_t(vertex.size())).Word(20 + uint32_t(vertex.size()));
    table.Word(uint32_t(fragment.size()));
    std::vector<uint8_t> blob = table.m_Bytes;
    blob.insert(blob.end(), vertex.begin(), vertex.end());
    blob.insert(blob.end(), fragment.begin(), fragment.end());
    ICompressor* compressor = CreateCompressor(kCompressionLz4, kMemTempAlloc);
    std::vector<uint8_t> packed(blob.size() * 2 + 64);
    size_t written = packed.size();
    const bool compressed = compressor->CompressMemory(blob.data(), blob.size(), packed.data(), written, 5);
    NUVRA_DELETE(compressor, kMemTempAlloc);
    if (compressed)
        shader.SetSubProgramBlob(packed.data(), written, uint32_t(blob.size()));
    return compressed;
}
class KindRecordingDevice final : public RecordingGfxDevice
{
public:
    explicit KindRecordingDevice(GfxDeviceRenderer kind) { m_Renderer = kind; }
    void RegisterConstantBuffer(int32_t nameID, int32_t size) override
    {
        m_ConstantBuffers.emplace_back(nameID, size);
    }
    std::vector<std::pair<int32_t, int32_t>> m_ConstantBuffers; // name id, size
};

// The device of a kind at an API level, current for the scope; the
// capability record is restored afterwards.
class ScopedKindDevice
{
public:
    explicit ScopedKindDevice(GfxDeviceRenderer kind, int32_t apiLevel = 0)
        : m_SavedCaps(GetGraphicsCaps()), m_Device(NUVRA_NEW(KindRecordingDevice, kMemGfxDevice)(kind))
    {
        GetGraphicsCaps().apiLevel = apiLevel;
        SetGfxDevice(m_Device);
    }
    ~ScopedKindDevice()
    {
        SetGfxDevice(nullptr);
        NUVRA_DELETE(m_Device, kMemGfxDevice);
        GetGraphicsCaps() = m_SavedCaps;
    }
    ScopedKindDevice(const ScopedKindDevice&) = delete;
    ScopedKindDevice& operator=(const ScopedKindDevice&) = delete;

    KindRecordingDevice* operator->() { return m_Device; }

private:
    GraphicsCaps m_SavedCaps;
    KindRecordingDevice* m_Device;
};

class TestGpuProgram final : public GpuProgram
{
public:
    TestGpuProgram(int32_t type, bool supported) : m_Type(type) { SetNotSupported(!supported); }
    int32_t m_Type;
};

// Installs a factory for a family for the scope. Programs whose code is
// "unsupported" report themselves unsupported.
class ScopedProgramFactory
{
public:
    explicit ScopedProgramFactory(GpuProgramFamily family) : m_Family(family)
    {
        s_Created.clear();
        m_Previous = SetGpuProgramFactory(family, &Create);
    }
    ~ScopedProgramFactory() { SetGpuProgramFactory(m_Family, m_Previous); }
    ScopedProgramFactory(const ScopedProgramFactory&) = delete;
    ScopedProgramFactory& operator=(const ScopedProgramFactory&) = delete;

    static const std::vector<int32_t>& Created() { return s_Created; }

private:
    static GpuProgram* Create(int32_t type, const void* data, size_t size, void*)
    {
        s_Created.push_back(type);
        const std::string code(static_cast<const char*>(data), size);
        return new TestGpuProgram(type, code != "unsupported");
    }
    static inline std::vector<int32_t> s_Created;
    GpuProgramFamily m_Family;
    GpuProgramFactory m_Previous;
};
} // namespace Nuvra::Testing
