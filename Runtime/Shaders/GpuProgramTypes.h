#pragma once
// GPU program types: the 32-bit type stored with each compiled program in
// shader data, which device may use it, and the creation of a program of a
// type. The GLSL and Metal program classes register their factories when
// their devices are linked; until then their types yield no program.
//
//   if (!ShouldSkipProgramType(type))
//       GpuProgram* program = CreateGpuProgramForType(type, code, size, nullptr);

#include <cstddef>
#include <cstdint>
#include <string>

namespace Nuvra
{
class GpuProgram;

enum GpuProgramType : int32_t
{
    kGpuProgramNone = 0,
    kGpuProgramGLES31AEP = 2,
    kGpuProgramGLES31 = 3,
    kGpuProgramGLES3 = 4,
    kGpuProgramGLES = 5,
    kGpuProgramGLCore32 = 6,
    kGpuProgramGLCore41 = 7,
    kGpuProgramGLCore43 = 8,
    kGpuProgramMetalVS = 23,
    kGpuProgramMetalFS = 24,
};

// Makes a program of a family; glslLevel is the program type for GLSL.
using GpuProgramFactory = GpuProgram* (*)(int32_t programType, const void* data, size_t size, void* output);
enum GpuProgramFamily
{
    kGpuProgramFamilyGLSL,
    kGpuProgramFamilyMetal,
    kGpuProgramFamilyCount,
};
// Installs (or, with null, removes) the factory of a family; answers the previous one.
GpuProgramFactory SetGpuProgramFactory(GpuProgramFamily family, GpuProgramFactory factory);

// The program of a type for the current device, or null.
GpuProgram* CreateGpuProgramForType(int32_t programType, const void* data, size_t size, void* output);
// Whether the shader loader passes over programs of a type on the current device.
bool ShouldSkipProgramType(int32_t programType);

// The text of every "#ifdef <name>" block of source (directive line
// excluded, up to its matching "#endif"); rest, when given, gets source
// without those blocks.
std::string ExtractDefineBlocks(const char* name, const std::string& source, std::string* rest);
} // namespace Nuvra
