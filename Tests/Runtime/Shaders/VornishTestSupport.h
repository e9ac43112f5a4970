#pragma once
// Helpers of the Vornish and GPU program tests: a recording device of a
// chosen kind made current for a scope, the capability record restored
// after a test changes it, and a GPU program factory that makes plain
// programs and counts them.

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/GpuProgramTypes.h"

#include <string>
#include <utility>
#include <vector>

namespace Nuvra::Testing
{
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
