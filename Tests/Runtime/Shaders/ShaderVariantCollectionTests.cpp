// Variant warm-up: each listed variant's programs are made once, inside a
// device frame, and a collection warms up only once.

#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ShaderVariantCollection.h"
#include "Runtime/Shaders/VornishShader.h"
#include "Tests/Runtime/Shaders/VornishTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Nuvra::Testing
{
namespace
{
// A forward-base pass and a shadow-caster pass, each with its own programs.
const char* const kTwoPassShader =
    "Shader \"T/Warm\" { SubShader {"
    " Pass { Tags { \"LightMode\"=\"ForwardBase\" }"
    " Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } }"
    " Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } } }"
    " Pass { Tags { \"LightMode\"=\"ShadowCaster\" }"
    " Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } }"
    " Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } } } } }";

// Gives each test a recording GLES3 device, a program factory and one loaded two-pass shader.
class ShaderVariantCollectionTest : public ::testing::Test
{
protected:
    ShaderVariantCollectionTest() : m_Device(kGfxRendererOpenGLES3x, 2), m_Factory(kGpuProgramFamilyGLSL)
    {
        // On a GLES device the parser keeps a named sub-program when its name is in this list, so
        // the tag has to match "gles3 " in the text, trailing space included, and be set before
        // the text.
        GetGraphicsCaps().rendererTags = {"gles3 "};
        m_Shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
        // ShaderRef hands out the instance ID, not the pointer, so the shader must be registered
        // for that ID to lead back to it.
        RegisterRuntimeObject(m_Shader);
        // The script text holds no code, just GpuProgramIndex 0 and 1, so the blob goes in first.
        EXPECT_TRUE(SetVertexFragmentBlob(*m_Shader));
        EXPECT_TRUE(m_Shader->SetScriptText(kTwoPassShader));
    }
    // The body runs before the members are destroyed, so the shader goes away while the device and
    // factory still exist.
    ~ShaderVariantCollectionTest() override { DestroySingleObject(m_Shader); }

    PPtr<Shader> ShaderRef() const { return PPtr<Shader>::FromInstanceID(m_Shader->GetInstanceID()); }
    // Matches at position 0 only, so a call recorded with arguments after its name still counts.
    int CountCalls(const char* prefix)
    {
        const std::vector<std::string>& calls = m_Device->GetRecordedCalls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
            return call.rfind(prefix, 0) == 0;
        }));
    }

    ScopedKindDevice m_Device;
    ScopedProgramFactory m_Factory;
    Shader* m_Shader = nullptr;
};

TEST_F(ShaderVariantCollectionTest, EachDrawableVariantIsAppliedOnceInsideAFrame)
{
    ShaderKeywordSet fog;
    fog.Enable(ShaderKeywordMap::Create("FOG_LINEAR"));
    ShaderVariantCollection collection;
    collection.Add(ShaderRef(), ShaderKeywordSet(), Vornish::kLightModeForwardBase);
    collection.Add(ShaderRef(), ShaderKeywordSet(), Vornish::kLightModeForwardBase); // listed once
    collection.Add(ShaderRef(), fog, Vornish::kLightModeShadowCaster);
    collection.Add(ShaderRef(), ShaderKeywordSet(), Vornish::kLightModeForwardAdd); // no such pass
    collection.Add(ShaderRef(), ShaderKeywordSet(), 12);                             // never drawn
    collection.Add(PPtr<Shader>::FromInstanceID(123456), ShaderKeywordSet(), 0);     // not loaded
    // Six adds less the repeated one give 5: entries that can't be drawn are stored too and are
    // skipped at warm-up.
    EXPECT_EQ(collection.GetVariantCount(), 5);

    GlobalShaderState& global = GlobalShaderState::Get();
    // Held by value, so the comparison after the warm-up still has the old set.
    const ShaderKeywordSet keywordsBefore = global.m_Keywords;
    m_Device->SetRecording(true);
    collection.WarmUp();
    EXPECT_TRUE(collection.IsWarmedUp());

    const std::vector<std::string>& calls = m_Device->GetRecordedCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "BeginFrame");
    EXPECT_EQ(calls.back(), "EndFrame");
    // Of the five entries, plain ForwardBase and fog ShadowCaster match a pass of a loaded shader.
    EXPECT_EQ(CountCalls("SetShaders"), 2);
    // Two passes, each with a vertex and a fragment program, made once.
    EXPECT_EQ(m_Factory.Created().size(), 4u);
    EXPECT_EQ(global.m_Keywords, keywordsBefore);

    // A second warm-up does nothing.
    m_Device->ClearRecordedCalls();
    collection.WarmUp();
    EXPECT_TRUE(m_Device->GetRecordedCalls().empty());
    EXPECT_EQ(m_Factory.Created().size(), 4u);
}

TEST_F(ShaderVariantCollectionTest, AnEmptyCollectionIsMarkedAndTouchesNothing)
{
    ShaderVariantCollection collection;
    m_Device->SetRecording(true);
    collection.WarmUp();
    EXPECT_TRUE(collection.IsWarmedUp());
    // Recording was on, so an empty list means that not even a frame was begun.
    EXPECT_TRUE(m_Device->GetRecordedCalls().empty());
}

TEST_F(ShaderVariantCollectionTest, InsideAFrameNoFrameIsBegunAndALostDeviceEndsTheOneBegun)
{
    ShaderVariantCollection inFrame;
    inFrame.Add(ShaderRef(), ShaderKeywordSet(), Vornish::kLightModeForwardBase);
    // Begun before recording starts, so the counts below see just what WarmUp does.
    m_Device->BeginFrame();
    m_Device->SetRecording(true);
    inFrame.WarmUp();
    EXPECT_EQ(CountCalls("BeginFrame"), 0);
    EXPECT_EQ(CountCalls("EndFrame"), 0);
    EXPECT_EQ(CountCalls("SetShaders"), 1);
    m_Device->EndFrame();

    ShaderVariantCollection lost;
    lost.Add(ShaderRef(), ShaderKeywordSet(), Vornish::kLightModeForwardBase);
    m_Device->SetLost(true, false);
    // Recording is still on from the first half, so its calls are dropped here.
    m_Device->ClearRecordedCalls();
    lost.WarmUp();
    EXPECT_EQ(m_Device->GetRecordedCalls(), (std::vector<std::string>{"BeginFrame", "EndFrame"}));
    m_Device->SetLost(false, false);
}
} // namespace
} // namespace Nuvra::Testing
