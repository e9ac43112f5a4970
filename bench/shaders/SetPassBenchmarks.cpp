// Applying a material's pass that was applied before (variant and state
// caches hit) on the recording device, against setting the same programs,
// parameter buffers and state objects on the device directly.

#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/GpuProgramTypes.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/ShaderPacker/PackShaderFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// The code measures what a material's SetPass costs beyond the device calls it leads to, once its
// caches are warm. A fixture built on first use packs a real shader, loads it on a recording
// device with empty GPU programs, and applies the pass once. It then keeps the programs,
// parameters, packed bytes and state objects of that pass. One benchmark repeats SetPass, and the
// other hands the kept items to the same device with no lookup or packing.
class PlainProgram final : public GpuProgram
{
};

// The recording device as an OpenGL ES 3 device, so GLSL ES programs load.
class Gles3RecordingDevice final : public RecordingGfxDevice
{
public:
    // The renderer is set during construction, so it is already in place when the fixture makes
    // this the current device and loads the shader.
    Gles3RecordingDevice() { m_Renderer = kGfxRendererOpenGLES3x; }
};

// The factory ignores its arguments and returns an empty program for any source, so loading a GLSL
// variant needs no GL driver.
GpuProgram* MakePlainProgram(int32_t, const void*, size_t, void*)
{
    return new PlainProgram();
}

struct SetPassFixture
{
    SetPassFixture()
    {
        // Classes are registered and then initialized before Shader::Produce creates an object of
        // one of them.
        RegisterEngineClasses();
        RegisterGraphicsClasses();
        GetClassRegistry().InitializeClasses();
        GetGraphicsCaps().apiLevel = 2;
        GetGraphicsCaps().rendererTags = {"gles3 "};
        // m_Device is declared further down but is already constructed here, since members are
        // built before the constructor body runs. The device and the program factory are installed
        // before the shader is loaded, because its programs are made through them.
        SetGfxDevice(&m_Device);
        SetGpuProgramFactory(kGpuProgramFamilyGLSL, &MakePlainProgram);
        ShaderPacker::PackedShader packed;
        std::string error;
        // A packing failure is printed here; the check that ends the run is the later one on the
        // supported flag and the applied pass.
        if (!ShaderPacker::PackShaderFile(NUVRA_CONTENT_SHADERS_DIR, "Unlit-Texture.shader", packed, error))
            std::fprintf(stderr, "packing failed: %s\n", error.c_str());
        m_Shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(m_Shader);
        m_Shader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(),
                                    packed.m_DecompressedSize);
        m_Shader->SetScriptText(packed.m_Text.c_str());
        m_Material = Material::CreateFromShader(m_Shader, 0);
        // The blend values are set before the first SetPass, so the state entry copied below
        // belongs to the material as it is measured.
        m_Material->SetFloat(GetShaderPropertyId("_SrcBlend"), 5);
        m_Material->SetFloat(GetShaderPropertyId("_DstBlend"), 10);
        // This SetPass call does more than check: it fills the caches that the benchmark expects
        // to hit and leaves the state key that the lookup below uses. Without an applied pass
        // neither side could be measured, so the process aborts.
        if (!m_Shader->IsSupported() || m_Material->SetPass(0, GlobalShaderState::Get(), 0) == nullptr)
        {
            std::fprintf(stderr, "the packed shader does not apply on the recording device (supported %d)\n",
                         m_Shader->IsSupported() ? 1 : 0);
            std::abort();
        }

        // What the applied pass handed the device, kept for the direct case.
        const Vornish::Pass& pass = m_Shader->GetParsedShader()->GetSubShader(0).GetPass(0);
        // The entry is copied by value, so the direct case does no cache lookup in its loop.
        m_Entry = *pass.m_State.FindEntry(static_cast<int32_t>(m_Material->GetSharedDataIfAny()->m_StateKey));
        const ShaderPropertySheet* local = &m_Material->GetSharedDataIfAny()->m_Properties;
        const ShaderPropertySheet* global = &GlobalShaderState::Get().GetProperties();
        // The two arrays run in parallel: stages indexes the fixture's per-stage arrays, and slots
        // finds the same stage's program in the pass.
        const int stages[] = {kShaderVertex, kShaderFragment};
        const int slots[] = {Vornish::kProgramSlotVertex, Vornish::kProgramSlotFragment};
        for (int i = 0; i < 2; ++i)
        {
            Vornish::SubProgram* variant = pass.m_State.GetProgram(slots[i])->GetVariants().at(0);
            m_Programs[stages[i]] = variant->m_GpuProgram;
            m_Parameters[stages[i]] = &variant->m_Parameters;
            // The values are packed from the same material and global sheets that the material's
            // pass uses, into a buffer of the stage's own.
            variant->m_Parameters.PrepareValues(local, global, m_Buffers[stages[i]], 0, nullptr, nullptr);
            // The pointer is taken after packing, since filling the vector may move its storage.
            // The buffers must not grow afterwards, or these pointers would dangle.
            m_BufferData[stages[i]] = m_Buffers[stages[i]].data();
        }
    }

    Gles3RecordingDevice m_Device;
    Shader* m_Shader = nullptr;
    Material* m_Material = nullptr;
    Vornish::ShaderState::CacheEntry m_Entry;
    // The arrays cover every shader stage; the vertex and fragment entries are filled and the
    // others stay null.
    GpuProgram* m_Programs[kShaderStageCount] = {};
    // These point at the parameters inside the shader's variants, so the shader has to outlive the
    // fixture's use of them.
    const GpuProgramParameters* m_Parameters[kShaderStageCount] = {};
    std::vector<uint8_t> m_Buffers[kShaderStageCount];
    const uint8_t* m_BufferData[kShaderStageCount] = {};
};

SetPassFixture& GetFixture()
{
    // The fixture is allocated and never deleted, so the device registered as the current one is
    // not destroyed by static destructors at exit.
    static SetPassFixture* s_Fixture = new SetPassFixture();
    return *s_Fixture;
}

void MaterialSetPass(benchmark::State& state)
{
    SetPassFixture& fixture = GetFixture();
    GlobalShaderState& global = GlobalShaderState::Get();
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.m_Material->SetPass(0, global, 0));
}

void DirectDeviceCalls(benchmark::State& state)
{
    SetPassFixture& fixture = GetFixture();
    // This is the device that SetPass also reaches, called through the base interface, so both
    // sides record on the same object.
    GfxDevice& device = fixture.m_Device;
    for (auto _ : state)
    {
        // The buffers were packed in the fixture, so the loop holds just the device calls. The gap
        // to SetPass is therefore the cost of finding the variant and state and of packing the
        // values.
        device.SetShadersMainThread(fixture.m_Programs, fixture.m_Parameters, fixture.m_BufferData);
        device.SetBlendState(fixture.m_Entry.m_Blend);
        device.SetDepthState(fixture.m_Entry.m_Depth);
        device.SetRasterState(fixture.m_Entry.m_Raster);
        device.SetStencilState(fixture.m_Entry.m_Stencil, 0);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(MaterialSetPass)->Name("AppliedPass/SetPass");
BENCHMARK(DirectDeviceCalls)->Name("AppliedPass/direct");
} // namespace
} // namespace Nuvra
