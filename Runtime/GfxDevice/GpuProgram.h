#pragma once
// GpuProgram: one compiled program stage, created by the device from a
// program blob. The implementations (GLSL, Metal) derive from it.

#include <cstdint>

namespace Nuvra
{
class GpuProgram
{
public:
    GpuProgram() = default;
    virtual ~GpuProgram() = default;
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;

    bool IsSupported() const { return m_NotSupported == 0; }
    void SetNotSupported(bool notSupported) { m_NotSupported = notSupported ? 1 : 0; }
    int32_t GetImplementation() const { return m_Implementation; }
    int32_t GetProgramKind() const { return m_ProgramKind; }

protected:
    int32_t m_Implementation = -1; // set by the implementation
    uint8_t m_NotSupported = 0;
    uint8_t m_SecondFlag = 0;
    int32_t m_ProgramKind = 0;
};
} // namespace Nuvra
