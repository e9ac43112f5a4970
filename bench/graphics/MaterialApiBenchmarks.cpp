// Scripts' graphics calls against the native calls they wrap, side by side
// in one run: Material.SetFloat and Material.SetColor by property ID through
// the managed API against the native Material setters (on a material whose
// shader is only its property block, so both sides reach the same native
// setter), and Texture2D::GetPixels32 of a 256 x 256 texture against a
// plain memcpy of the same bytes.

#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/GfxDevice/Bindings/GraphicsBindings.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "bench/Support/RatioReporter.h"
#include "bench/graphics/GraphicsApiBenchSetUp.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace Nuvra
{
namespace
{
// Three pairs of cases run on top of the shared once-only set-up. The setter cases build a
// material from this text, look up the property ID once and then time only the setter calls,
// either on the native object or on its script wrapper. The texture cases each make a texture of
// the same size and format, copy its pixels into a preallocated array and destroy it after the
// loop.
constexpr const char* kShaderText =
    "Shader \"Bench/Properties\" { Properties { _Glow (\"Glow\", Float) = 0 _Tint (\"Tint\", Color) = (1, 1, 1, 1) }"
    " SubShader { Pass { } } }";
constexpr int32_t kSide = 256;

void SetFloatNative(benchmark::State& state)
{
    SetUpGraphicsApiBench();
    Material* material = Material::CreateWithShaderText(kShaderText, 0);
    // The name must be one that kShaderText declares. The lookup stays outside the loop, so no
    // string work is timed.
    const int32_t id = GetShaderPropertyId("_Glow");
    float value = 0.0f;
    for (auto _ : state)
    {
        material->SetFloat(id, value);
        value += 1.0f;
    }
    // Reading the value back and marking it as used gives the stored result a visible reader.
    benchmark::DoNotOptimize(material->GetFloat(id));
}

void SetFloatManaged(benchmark::State& state)
{
    SetUpGraphicsApiBench();
    // The wrapper is fetched once, before timing. The cast has no run-time check: it relies on the
    // wrapper of a native Material being a NuvraEngine::Material.
    auto* material =
        static_cast<NuvraEngine::Material*>(GetOrCreateScriptingWrapper(Material::CreateWithShaderText(kShaderText, 0)));
    const int32_t id = GetShaderPropertyId("_Glow");
    float value = 0.0f;
    for (auto _ : state)
    {
        material->SetFloat(id, value);
        value += 1.0f;
    }
}

void SetColorNative(benchmark::State& state)
{
    SetUpGraphicsApiBench();
    Material* material = Material::CreateWithShaderText(kShaderText, 0);
    const int32_t id = GetShaderPropertyId("_Tint");
    float value = 0.0f;
    for (auto _ : state)
    {
        // Only red changes between calls; the colour is built inside the loop, as it is in the
        // managed case.
        material->SetColor(id, ColorRGBA(value, 0.5f, 0.25f, 1.0f));
        value += 1.0f;
    }
}

void SetColorManaged(benchmark::State& state)
{
    SetUpGraphicsApiBench();
    auto* material =
        static_cast<NuvraEngine::Material*>(GetOrCreateScriptingWrapper(Material::CreateWithShaderText(kShaderText, 0)));
    const int32_t id = GetShaderPropertyId("_Tint");
    float value = 0.0f;
    for (auto _ : state)
    {
        // The managed setter takes the scripting API's own colour type, so building that value is
        // part of the timed call.
        material->SetColor(id, NuvraEngine::Color(value, 0.5f, 0.25f, 1.0f));
        value += 1.0f;
    }
}

Texture2D* MakeTexture()
{
    Texture2D* texture = static_cast<Texture2D*>(Texture2D::Produce(kMemBaseObject, kCreateObjectDefault));
    // Produce is called directly here, so the new object is registered as a separate step, before
    // its defaults and its storage are set up.
    RegisterRuntimeObject(texture);
    texture->ResetToDefaults();
    // The memcpy case depends on this format: it copies the texture's bytes straight into
    // ColorRGBA32 elements, 256 x 256 x 4 = 262,144 bytes.
    texture->InitTexture(kSide, kSide, kTexFormatRGBA32, 0, 1, -1, nullptr);
    return texture;
}

void GetPixels32Texture(benchmark::State& state)
{
    SetUpGraphicsApiBench();
    Texture2D* texture = MakeTexture();
    // Allocated once, before timing, with one element for each of the 65,536 pixels.
    std::vector<ColorRGBA32> out(size_t(kSide) * kSide);
    for (auto _ : state)
    {
        texture->GetPixels32(0, 0, kSide, kSide, 0, out.data(), 0);
        // Makes the compiler treat the written pixels as observed, so the copy cannot be dropped
        // as unused.
        benchmark::ClobberMemory();
    }
    DestroySingleObject(texture);
}

void GetPixels32Memcpy(benchmark::State& state)
{
    SetUpGraphicsApiBench();
    Texture2D* texture = MakeTexture();
    std::vector<ColorRGBA32> out(size_t(kSide) * kSide);
    // The pointer is taken once and belongs to the texture, so the texture must stay alive and
    // unchanged until the loop ends.
    const uint8_t* pixels = texture->GetSharedTextureData()->GetData();
    for (auto _ : state)
    {
        std::memcpy(out.data(), pixels, out.size() * sizeof(ColorRGBA32));
        benchmark::ClobberMemory();
    }
    DestroySingleObject(texture);
}

BENCHMARK(SetFloatNative)->Name("MaterialSetFloat/native");
BENCHMARK(SetFloatManaged)->Name("MaterialSetFloat/api");
BENCHMARK(SetColorNative)->Name("MaterialSetColor/native");
BENCHMARK(SetColorManaged)->Name("MaterialSetColor/api");
BENCHMARK(GetPixels32Memcpy)->Name("GetPixels32_256/memcpy");
BENCHMARK(GetPixels32Texture)->Name("GetPixels32_256/Texture2D");
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    // The names native and memcpy match the part after the slash in the registered names, as in
    // MaterialSetFloat/native, and so pick out the side that the other is measured against.
    return Nuvra::RunBenchmarksWithRatios(argc, argv, {"native", "memcpy", "strided"});
}
