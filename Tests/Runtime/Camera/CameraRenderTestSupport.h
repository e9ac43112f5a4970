/*
 * Runs camera renders without a real GPU and lets tests judge them by the text of the recorded
 * device calls and by what the temporary texture pool has lent out. SetUp saves the graphics caps
 * and replaces them with fixed ones, then creates the render texture globals, the pool and the
 * cameras; TearDown undoes this in a set order. Image filters report through inline globals,
 * because a filter is a plain function pointer, and those globals are valid only between SetUp and
 * TearDown. Objects made by the helpers are owned by the fixture, which destroys them after the
 * test.
 */
#pragma once
// A fixture for camera render tests on a recording device whose stand-in
// programs let test shaders parse as written: render textures and the
// temporary pool as device creation makes them, a camera "Main" on a
// 160 x 120 display, three disabled behaviours that can own image filters,
// and helpers for shaders, render textures and the recorded calls.

#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTextureTempPool.h"
#include "Tests/Runtime/Meshes/RendererTestSupport.h"
#include "Tests/Runtime/Shaders/VornishTestSupport.h"
#include "Tests/Runtime/Textures/TextureTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>


namespace Nuvra::Testing
{
// With the height of 120 this gives a display aspect of 4:3, about 1.33.
inline constexpr int32_t kWidth = 160;
inline constexpr int32_t kHeight = 120;

// Installs itself as the display source on construction and puts the previous one back on
// destruction, so its lifetime must enclose each render that asks for a display size.
class FixedDisplay final : public CameraDisplaySource
{
public:
    FixedDisplay() { m_Previous = SetCameraDisplaySource(this); }
    ~FixedDisplay() override { SetCameraDisplaySource(m_Previous); }
    bool GetDisplaySize(int32_t display, int32_t& width, int32_t& height) override
    {
        width = kWidth;
        height = kHeight;
        // The size is written for any index, but only display 0 reports success.
        return display == 0;
    }
    bool IsDisplayActive(int32_t display) override { return display == 0; }

private:
    CameraDisplaySource* m_Previous;
};

// One filter call as the filter saw it.
struct FilterCall
{
    std::string m_Owner;
    RenderTexture* m_Source;
    RenderTexture* m_Destination;
    // The format is -1 when the filter was given no texture, as for a null destination.
    int32_t m_SourceFormat;
    int32_t m_DestinationFormat;
    size_t m_FreeInPool;
};
// Points at the running fixture's m_Calls; while it is null, filters record nothing.
inline std::vector<FilterCall>* s_Calls = nullptr;
// A filter named here destroys its source (or destination) when called.
inline std::string s_DestroySourceOf;
inline std::string s_DestroyDestinationOf;
// A filter named here destroys s_OwnerToDestroy's game object at once.
inline std::string s_DestroyOwnerFrom;
inline Behaviour* s_OwnerToDestroy = nullptr;

// Records the call first and destroys afterwards, because the formats have to be read while the
// textures still exist. The destroy switches are matched by the owner's name, so one filter in a
// chain can be picked out.
inline void RecordFilter(Behaviour& owner, RenderTexture* source, RenderTexture* destination)
{
    if (s_Calls != nullptr)
        s_Calls->push_back(FilterCall{owner.GetName(), source, destination,
                                      source != nullptr ? source->GetColorFormat() : -1,
                                      destination != nullptr ? destination->GetColorFormat() : -1,
                                      static_cast<size_t>(GetTemporaryRenderTexturePool()->m_Free.GetCount())});
    if (s_DestroySourceOf == owner.GetName() && source != nullptr)
        DestroySingleObject(source);
    if (s_DestroyDestinationOf == owner.GetName() && destination != nullptr)
        DestroySingleObject(destination);
    if (s_DestroyOwnerFrom == owner.GetName() && s_OwnerToDestroy != nullptr)
    {
        GameObject* victim = s_OwnerToDestroy->GetGameObjectPtr();
        // Cleared before the object goes, so that a later call cannot use a dangling pointer. The
        // victim may be the owner of this very filter, so owner must not be touched after this
        // step.
        s_OwnerToDestroy = nullptr;
        DestroyObjectChecked(victim, false);
    }
}

// The vertex program uses index 0 and the fragment program index 1 of the blob that MakeShader
// attaches. The leading space keeps the text apart from whatever it is joined to.
#define NUVRA_TEST_PROGRAMS                                                                                    \
    " Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } }"                                           \
    " Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } }"
// A pass with stand-in programs and the given tags.
inline std::string PassText(const char* tags = "")
{
    // Starting from a std::string makes the + operators work on strings; the macro and the closing
    // brace are already one literal by then.
    return std::string(" Pass { ") + tags + NUVRA_TEST_PROGRAMS " }";
}
// The name inside the text is the same one that InstallCopyShader registers in the name map.
inline const char* const kCopyShaderText = "Shader \"Hidden/BlitCopy\" { Properties { _MainTex (\"M\", 2D) = \"white\" {} }"
                                    " SubShader { Pass { ZTest Always" NUVRA_TEST_PROGRAMS " } } }";
inline const char* const kOnePassShaderText = "Shader \"T/OnePass\" { Properties { _MainTex (\"M\", 2D) = \"white\" {} }"
                                       " SubShader { Pass {" NUVRA_TEST_PROGRAMS " } } }";

class CameraRenderTest : public RendererTest
{
protected:
    // A derived fixture that adds handlers overrides this and calls the base version first.
    void RegisterTestHandlers() override { Camera::InitializeClass(); }

    void SetUp() override
    {
        RendererTest::SetUp();
        // A full copy taken before the first change, so TearDown can restore all caps with one
        // assignment.
        m_SavedCaps = GetGraphicsCaps();
        GraphicsCaps& caps = GetGraphicsCaps();
        // The tag, trailing space included, is the same as the SubProgram name in the test
        // programs.
        caps.rendererTags = {"gles3 "};
        caps.hasRenderTextures = true;
        caps.hasRenderToCubemap = true;
        caps.hasDepthTextures = true;
        caps.hasMipMappedRenderTextures = true;
        caps.npotRenderTextureSupport = 2;
        caps.maxRenderTextureSize = 1024;
        for (int format = 0; format < kRenderTextureFormatCount; ++format)
        {
            caps.renderTextureFormatSupported[format] = true;
            caps.renderTextureSampleCounts[format] = 1 << 1;
        }
        // Recording starts before the globals are created, so setup calls are in the record too.
        // Tests that count calls therefore clear it right before the step they examine.
        m_Kind->SetRecording(true);
        GetRenderTextureStartup().CreateRenderTextureGlobals();
        GetRenderTextureStartup().SetBackBufferActive();
        CreateTemporaryRenderTexturePool();
        // This report and the set of messages logged once outlive a single test. Without the two
        // resets, a message seen in an earlier test could be missing from a later one.
        ResetImageFilterSupportReport();
        ClearLogMessageOnceSet();
        s_Calls = &m_Calls;

        // The camera and two more behaviours on its game object as filter
        // owners; those two never render themselves.
        GameObject* gameObject = CreateGameObject("Main", "Transform", "Camera", nullptr);
        Track(gameObject);
        m_Camera = gameObject->QueryComponent<Camera>();
        m_Camera->SetName("Main");
        m_Camera->SetClearFlags(kCameraClearSolidColor);
        for (const char* name : {"A", "B", "C"})
        {
            GameObject* owner = CreateGameObject(name, "Transform", "Camera", nullptr);
            Track(owner);
            Camera* behaviour = owner->QueryComponent<Camera>();
            behaviour->SetName(name);
            // Each owner sits on its own game object with a camera of its own; disabling it leaves
            // m_Camera as the one that draws display 0.
            behaviour->SetEnabled(false);
            m_Owners.push_back(behaviour);
        }
    }

    void TearDown() override
    {
        s_Calls = nullptr;
        s_DestroySourceOf.clear();
        s_DestroyDestinationOf.clear();
        s_DestroyOwnerFrom.clear();
        s_OwnerToDestroy = nullptr;
        // Released before the loop over m_Objects destroys the shader that the copy material was
        // made from.
        ReleaseBlitCopyMaterial();
        if (m_Mapper != nullptr)
        {
            // The table entry is emptied first, so the manager table never holds a pointer to a
            // destroyed mapper.
            SetManagerInTable(kScriptMapperIndex, nullptr);
            DestroySingleObject(m_Mapper);
        }
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        RendererTest::TearDown();
        // Collects the textures before destroying them, since destroying one inside the loop could
        // change m_HandedOut while it is being walked.
        std::vector<RenderTexture*> lent;
        for (const auto& [id, entry] : GetTemporaryRenderTexturePool()->m_HandedOut)
            lent.push_back(entry.m_Texture);
        for (RenderTexture* texture : lent)
            DestroySingleObject(texture);
        TrimTemporaryRenderTextures(-1);
        DestroyTemporaryRenderTexturePool();
        RenderTexture::SetActive(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
        ClearLogMessageOnceSet();
    }

    // The arguments are opaque and then toLDR, but ImageFilter takes them the other way round;
    // swapping two bools would compile without complaint.
    void AddFilter(Behaviour* owner, bool opaque = false, bool toLDR = false)
    {
        m_Camera->AddImageFilter(ImageFilter{owner, &RecordFilter, toLDR, opaque});
    }

    void RenderFrame() { GetCameraRenderManager().RenderDisplayCameras(0); }

    // Zero after a render means that each borrowed temporary texture was returned.
    size_t HandedOut() const { return GetTemporaryRenderTexturePool()->m_HandedOut.size(); }

    Shader* MakeShader(const char* text)
    {
        Shader* shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(shader);
        // The programs are attached before the text is parsed, because the text refers to them by
        // index. These checks use EXPECT since ASSERT cannot be used in a function that returns a
        // value, so the shader is returned even after a failure.
        EXPECT_TRUE(SetVertexFragmentBlob(*shader));
        EXPECT_TRUE(shader->SetScriptText(text));
        m_Objects.push_back(shader);
        return shader;
    }
    // A shader in the shader name map, as built data puts it there.
    Shader* AddToNameMap(const char* name, const char* text)
    {
        // The mapper is made on first use, so a test that registers no shader by name runs without
        // one.
        if (m_Mapper == nullptr)
        {
            m_Mapper = static_cast<ScriptMapper*>(ScriptMapper::Produce(kMemBaseObject, kCreateObjectDefault));
            RegisterRuntimeObject(m_Mapper);
            SetManagerInTable(kScriptMapperIndex, m_Mapper);
        }
        Shader* shader = MakeShader(text);
        m_Mapper->AddShader(PPtr<Shader>(shader), name);
        return shader;
    }
    void InstallCopyShader() { AddToNameMap("Hidden/BlitCopy", kCopyShaderText); }
    // Sets the size but does not create the surface here, so a test can still change other
    // settings, such as the dimension, before the first render.
    RenderTexture* MakeTexture(int32_t width, int32_t height)
    {
        RenderTexture* texture =
            static_cast<RenderTexture*>(RenderTexture::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(texture);
        texture->ResetToDefaults();
        texture->AwakeAfterLoad(kAwakeDefault);
        texture->SetWidth(width);
        texture->SetHeight(height);
        m_Objects.push_back(texture);
        return texture;
    }
    // Quads drawn: every applied pass draws one (the recording device's
    // dynamic buffer does not record its draws).
    size_t Draws() { return CountCalls("SetShaders"); }
    std::vector<std::string> Matching(const char* prefix)
    {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for the prefix. Matches keep the order in which the calls were made.
        for (const std::string& call : m_Kind->GetRecordedCalls())
            if (call.rfind(prefix, 0) == 0)
                out.push_back(call);
        return out;
    }
    size_t CountCalls(const char* prefix)
    {
        const std::vector<std::string>& calls = m_Kind->GetRecordedCalls();
        return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
            return call.rfind(prefix, 0) == 0;
        }));
    }

    // A device whose stand-in programs let test shaders parse as written.
    ScopedKindDevice m_Kind{kGfxRendererOpenGLES3x, 2};
    ScopedProgramFactory m_Factory{kGpuProgramFamilyGLSL};
    FixedDisplay m_Display;
    GraphicsCaps m_SavedCaps;
    Camera* m_Camera = nullptr;
    std::vector<Behaviour*> m_Owners;
    std::vector<FilterCall> m_Calls;
    // Destroyed by TearDown in the order they were added, so each object should be added only
    // once.
    std::vector<Object*> m_Objects;
    // Kept out of m_Objects because it needs its table entry cleared before it is destroyed.
    ScriptMapper* m_Mapper = nullptr;
};

} // namespace Nuvra::Testing
