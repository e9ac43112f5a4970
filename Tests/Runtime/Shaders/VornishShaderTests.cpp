// The runtime shader: render queues and light modes, building from text
// (use-passes, fallbacks, dependencies, unsupported passes), subshader
// choice by group and LOD; pass render state and applying a pass.

#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Services/GpuProgramBlob.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/GpuProgramTypes.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderTimeValues.h"
#include "Runtime/Shaders/VornishParser.h"
#include "Runtime/Shaders/VornishShader.h"
#include "Tests/Runtime/Shaders/VornishSamples.h"
#include "Tests/Runtime/Shaders/VornishTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Nuvra::Vornish
{
namespace
{
using Testing::ScopedKindDevice;
using Testing::ScopedProgramFactory;

// A shader asset whose blob rows are sample records and whose name lookups
// answer from a table of other built shaders.
class FakeShaderAsset final : public ShaderBuildSource
{
public:
    // The sample record is made once here and answers for each index without a row of its own, so
    // ordinary pass text needs no blob set-up.
    FakeShaderAsset() : m_Row(Testing::MakeSampleSubProgramRecord(5, kGpuProgramBlobMagic)) {}
    bool GetSubProgramData(int32_t index, const uint8_t*& data, size_t& size) const override
    {
        // An index found in m_Rows wins over the sample record. With m_Rows empty, GpuProgramIndex
        // 0 and 1 of PassText both get m_Row, so the vertex and the fragment program load from the
        // same bytes.
        const auto found = m_Rows.find(index);
        const std::vector<uint8_t>& row = found != m_Rows.end() ? found->second : m_Row;
        // The caller gets a pointer into the vector held here, not a copy. Replacing that row, or
        // destroying the asset, leaves the pointer dangling.
        data = row.data();
        size = row.size();
        return true;
    }
    const char* GetShaderAssetName() const override { return "Test/Asset"; }
    int32_t GetShaderInstanceID() const override { return 7; }
    bool FindShaderForParser(const std::string& name, std::vector<int32_t>& dependencies,
                             ParsedShader*& parsed) override
    {
        const auto found = m_Shaders.find(name);
        if (found == m_Shaders.end())
            return false;
        // The made-up id follows the length of the caller's list: an empty list gets 100, the next
        // entry 101. Lookups that append to the same list therefore never repeat an id.
        dependencies.push_back(static_cast<int32_t>(dependencies.size()) + 100);
        // A name can be registered with a null shader. The lookup then still returns true and adds
        // a dependency, which is how a test tells "found but has nothing parsed" from "not found".
        parsed = found->second;
        return true;
    }
    std::vector<uint8_t> m_Row;
    std::map<int32_t, std::vector<uint8_t>> m_Rows; // rows other than the sample
    std::map<std::string, ParsedShader*> m_Shaders;
};

// A record of plain GLSL ES 1.00 code with keywords and nothing bound.
std::vector<uint8_t> PlainRecord(const char* code, std::initializer_list<const char*> keywords)
{
    // The order of the words is the record's format: magic, program type, three zero words,
    // keyword count, the keywords, the code, then four zero words. With no keywords the result
    // equals that of the one-argument PlainRecord in the support header, whose fourth zero stands
    // where the count is.
    Testing::SubProgramRecordWriter w;
    w.Word(kGpuProgramBlobMagic).Word(kGpuProgramGLES).Word(0).Word(0).Word(0);
    w.Word(static_cast<uint32_t>(keywords.size()));
    for (const char* keyword : keywords)
        w.String(keyword);
    w.String(code).Word(0).Word(0).Word(0).Word(0);
    return w.m_Bytes;
}

// A pass with both programs, optional extra body text and tags.
std::string PassText(const std::string& body)
{
    // The body goes in front of the programs, so it can hold a Name, Tags and state commands. The
    // tag "gles3 " is spelled with its trailing space, exactly as the fixture puts it into
    // rendererTags.
    return "Pass { " + body +
           " Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } }"
           " Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } } }";
}

// The console lines about shaders of these tests (the sample record's own
// warnings left out).
std::vector<std::string> ShaderLines(const ConsoleCapture& console)
{
    std::vector<std::string> lines;
    for (const std::string& line : console.Lines())
    {
        // Calling rfind with position 0 can match only at the start of the line, so this is a
        // prefix test. Shaders whose console lines a test wants to see must have names starting
        // with "T/".
        if (line.rfind("Shader 'T/", 0) == 0 || line.rfind("WARNING", 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

// Fixture that parses and builds shaders from text against a recording GLES 3 device. Members are
// destroyed in reverse order, so the factory and the device outlast the asset, the errors and the
// built shaders.
class VornishShaderTest : public ::testing::Test
{
protected:
    VornishShaderTest() : m_Device(kGfxRendererOpenGLES3x, 2), m_Factory(kGpuProgramFamilyGLSL)
    {
        // This must follow the construction of m_Device, which saves the capability record first.
        // The saved copy then lacks this change, and the device's destructor undoes it for later
        // tests.
        GetGraphicsCaps().rendererTags = {"gles3 "};
    }
    ~VornishShaderTest() override
    {
        // The destructor body runs before any member is destroyed, so the shaders and their
        // programs go while the device is still current and the asset's rows still exist.
        for (ParsedShader* shader : m_Built)
            NUVRA_DELETE(shader, kMemShader);
    }

    ParsedShader* Build(const std::string& text)
    {
        // Parse errors stay in this local object. Errors from the build step go to m_Errors, so
        // tests that look there see nothing of the parser's.
        ShaderErrors parseErrors;
        std::unique_ptr<ParserShader> tree =
            ParseShaderText(text.data(), text.size(), kGfxRendererOpenGLES3x, parseErrors);
        EXPECT_NE(tree, nullptr) << text;
        if (tree == nullptr)
            return nullptr;
        // m_Dependencies and m_Errors are shared by all builds of one test and keep growing. A
        // test that counts errors clears m_Errors before the build it is interested in.
        ParsedShader* shader = BuildParsedShader(*tree, m_Dependencies, false, m_Errors, &m_Asset);
        // Subshader choice is worked out in this step, after the build. The tests read the
        // results, such as the queue and the group masks, only once it has run.
        shader->PostLoadSetup();
        // The fixture owns the shader from here on; tests use the returned pointer but don't
        // delete it. Build returns null only after a failed expectation on the parse.
        m_Built.push_back(shader);
        return shader;
    }

    ScopedKindDevice m_Device;
    ScopedProgramFactory m_Factory;
    FakeShaderAsset m_Asset;
    ShaderErrors m_Errors;
    std::vector<int32_t> m_Dependencies;
    std::vector<ParsedShader*> m_Built;
};

// A queue is a name in any letter case plus an optional offset: "geometry+1" is 2000 + 1 = 2001.
// Digits straight after the name add as well, so "Overlay5" is 4000 + 5 = 4005. A sign without
// digits, a bare number, an unknown name or trailing letters fail.
TEST(VornishShaderRuntime, ParseRenderQueueTakesNamesWithSignedOffsets)
{
    const struct
    {
        const char* m_Text;
        bool m_Parsed;
        int32_t m_Queue;
    } cases[] = {
        {"Transparent", true, 3000}, {"geometry+1", true, 2001}, {"AlphaTest-50", true, 2400},
        {"Overlay5", true, 4005},    {"Background", true, 1000}, {"Geometry+", false, -7},
        {"2000", false, -7},         {"Opaque", false, -7},      {"GeometryX", false, -7},
    };
    for (const auto& c : cases)
    {
        // The value -7 is not a result of any of the accepted texts, so finding it again proves
        // that a failed parse leaves the output untouched.
        int32_t queue = -7;
        EXPECT_EQ(ParseRenderQueue(c.m_Text, queue), c.m_Parsed) << c.m_Text;
        EXPECT_EQ(queue, c.m_Queue) << c.m_Text;
    }
}

TEST(VornishShaderRuntime, LightModesCompareWithoutCaseAndUnknownOnesAreLogged)
{
    // The tag registry keeps the first spelling of a value for the whole
    // process: the lower-case one is of a mode no other test prints, so the
    // parser's tag dumps read the same whichever test runs first.
    const struct
    {
        const char* m_Value;
        int32_t m_Mode;
    } cases[] = {{"ForwardAdd", 5}, {"prepassfinal", 7}, {"SHADOWCASTER", 8}, {"Meta", 11}, {"Foo", 0}};
    for (const auto& c : cases)
    {
        // A fresh capture for each case keeps the entry count per mode: one message for "Foo",
        // none for the known modes.
        LogCapture log;
        Pass* pass = NUVRA_NEW(Pass, kMemShader)(Pass::kNormal);
        // The tag is put on the pass by hand, without parsing any text, and must be there before
        // ParseLightMode reads it.
        pass->m_Tags[GetShaderTagId("LightMode")] = GetShaderTagId(c.m_Value);
        pass->ParseLightMode();
        EXPECT_EQ(pass->m_LightMode, c.m_Mode) << c.m_Value;
        const bool unknown = std::strcmp(c.m_Value, "Foo") == 0;
        ASSERT_EQ(log.Entries().size(), unknown ? 1u : 0u) << c.m_Value;
        if (unknown)
        {
            EXPECT_EQ(log.Entries()[0].m_Message, "Invalid lightMode: Foo");
        }
        // The pass was made here and was never given to a subshader, so the test drops its one
        // reference itself.
        pass->Release();
    }
}

TEST_F(VornishShaderTest, ABuiltPassHasItsProgramsStateAndLightMode)
{
    ParsedShader* shader = Build("Shader \"T/Lit\" { Properties { _Src (\"S\", Float) = 5 }\n"
                                 "SubShader { Tags { \"Queue\"=\"Transparent+5\" } LOD 150 " +
                                 PassText("Name \"Base\" Tags { \"LightMode\"=\"ForwardBase\" } Blend [_Src] One") +
                                 " } }");
    ASSERT_NE(shader, nullptr);
    ASSERT_EQ(shader->GetSubShaderCount(), 1);
    const SubShader& sub = shader->GetSubShader(0);
    ASSERT_EQ(sub.GetPassCount(), 1);
    const Pass& pass = sub.GetPass(0);
    // Pass names are stored in upper case: "Base" in the text becomes "BASE". The use-pass lookup
    // depends on this.
    EXPECT_EQ(pass.m_Name, "BASE");
    EXPECT_EQ(pass.m_LightMode, kLightModeForwardBase);
    EXPECT_NE(pass.m_State.GetProgram(kProgramSlotVertex), nullptr);
    EXPECT_NE(pass.m_State.GetProgram(kProgramSlotFragment), nullptr);
    EXPECT_EQ(sub.m_LOD, 150);
    // The subshader's queue tag reaches the shader: "Transparent+5" is 3000 + 5 = 3005.
    EXPECT_EQ(shader->m_Queue, 3005);
    // Each lighting group is one bit of the mask. Forward base belongs to group 2, hence 1 << 2 =
    // 4.
    EXPECT_EQ(sub.m_GroupMask, 1 << 2);
    EXPECT_TRUE(shader->m_HasLitPasses);
    // The blend factor names a declared property: it drives state, and the
    // shader's defaults hold it, so materials' keys select the cache entry.
    ASSERT_EQ(shader->m_StateDrivingProperties.size(), 1u);
    EXPECT_EQ(shader->m_StateDrivingProperties[0], GetShaderPropertyId("_Src"));
    EXPECT_FALSE(pass.m_State.ComputesOwnKey());
}

TEST_F(VornishShaderTest, UsePassesShareNamedPassesAndDropTheirSubShaderWhenNoneMatch)
{
    ParsedShader* other = Build("Shader \"T/Other\" { SubShader { " + PassText("Name \"Caster\"") + " } }");
    ASSERT_NE(other, nullptr);
    // The asset finds other shaders only through this table, so the entry must be made before a
    // shader that names "T/Other" is built.
    m_Asset.m_Shaders["T/Other"] = other;
    Pass& shared = other->GetSubShader(0).GetPass(0);

    // Four subshaders of one use-pass each, and only the first finds its pass. The last slash
    // parts the shader from the pass: "T/Other/CASTER" is shader "T/Other" and pass "CASTER". The
    // stored name is upper case and is compared as it stands, so "caster" does not match. A
    // subshader left without passes is dropped, leaving one.
    ParsedShader* user = Build("Shader \"T/User\" {\n"
                               "SubShader { UsePass \"T/Other/CASTER\" }\n"
                               "SubShader { UsePass \"T/Other/Missing\" }\n"
                               "SubShader { UsePass \"NoSlash\" }\n"
                               "SubShader { UsePass \"T/Other/caster\" }\n}");
    ASSERT_NE(user, nullptr);
    ASSERT_EQ(user->GetSubShaderCount(), 1);
    // The pass is shared, not copied: same address, and a reference count of 2, one for each
    // shader. A change to its state through one shader shows in the other.
    EXPECT_EQ(&user->GetSubShader(0).GetPass(0), &shared);
    EXPECT_EQ(shared.GetRefCount(), 2);
    bool separationError = false;
    for (const ShaderError& error : m_Errors.GetErrors())
        separationError |= error.m_Message == "UsePass: unable to separate shader/passname part in 'NoSlash'";
    EXPECT_TRUE(separationError);
}

TEST_F(VornishShaderTest, FallbacksAndDependenciesAreFoundOrReported)
{
    ParsedShader* base = Build("Shader \"T/Base\" { SubShader { Tags { \"Queue\"=\"Overlay\" } LOD 50 " +
                               PassText("") + " } }");
    ASSERT_NE(base, nullptr);
    m_Asset.m_Shaders["T/Base"] = base;
    // The name is known but has no parsed shader. That leads to the message "failed to set
    // fallback shader", not to "not found".
    m_Asset.m_Shaders["T/Empty"] = nullptr;

    // The capture starts after "T/Base" was built, so what that build printed is not among the
    // compared lines.
    ConsoleCapture console;
    ParsedShader* withFallback = Build("Shader \"T/F\" { SubShader { " + PassText("") +
                                       " } Fallback \"T/Base\" Dependency \"Add\" = \"T/Nowhere\" }");
    ASSERT_NE(withFallback, nullptr);
    ASSERT_EQ(withFallback->GetSubShaderCount(), 2);
    // Subshaders of the fallback come after the shader's own, so index 1 is the fallback's. The
    // subshader object is new and carries the LOD and the queue over, while the pass inside it is
    // the very one of "T/Base".
    const SubShader& copy = withFallback->GetSubShader(1);
    EXPECT_EQ(&copy.GetPass(0), &base->GetSubShader(0).GetPass(0));
    EXPECT_EQ(copy.m_LOD, 50);
    EXPECT_EQ(copy.m_Queue, 4000);
    // Each subshader keeps a queue of its own: 4000 from the fallback's "Overlay" tag, and 2000,
    // the value of "Geometry", for the one without a queue tag.
    EXPECT_EQ(withFallback->GetSubShaderQueue(1), 4000);
    EXPECT_EQ(withFallback->GetSubShaderQueue(0), 2000);
    // The fallback was found and adds no line; the missing dependency is reported but does not
    // stop the build.
    EXPECT_EQ(ShaderLines(console),
              std::vector<std::string>{"Shader 'T/F': dependency 'Add' shader 'T/Nowhere' not found"});

    console.Clear();
    Build("Shader \"T/G\" { SubShader { " + PassText("") + " } Fallback \"T/Missing\" }");
    EXPECT_EQ(ShaderLines(console), std::vector<std::string>{"Shader 'T/G': fallback shader 'T/Missing' not found"});
    console.Clear();
    Build("Shader \"T/H\" { SubShader { " + PassText("") + " } Fallback \"T/Empty\" }");
    EXPECT_EQ(ShaderLines(console),
              std::vector<std::string>{"Shader 'T/H': failed to set fallback shader 'T/Empty'"});

    // Errors of the builds above would still be in the list, and the next check wants exactly one.
    m_Errors.Clear();
    ParsedShader* self = Build("Shader \"T/Self\" { SubShader { " + PassText("") + " } Fallback \"T/Self\" }");
    // A fallback to the shader's own name is dropped by emptying the name. It is noted as a
    // warning in m_Errors, and the shader is still built.
    EXPECT_TRUE(self->m_FallbackName.empty());
    ASSERT_EQ(m_Errors.GetErrors().size(), 1u);
    EXPECT_EQ(m_Errors.GetErrors().begin()->m_Message, "can't fallback to the same shader name 'T/Self'");
    EXPECT_TRUE(m_Errors.GetErrors().begin()->m_Warning);
}

TEST_F(VornishShaderTest, PassesWithoutProgramsAreRemovedWithTheirGroupOrTakeTheSubShader)
{
    ConsoleCapture console;
    // No "LightMode" tag: the unsupported pass takes its subshader with it.
    ParsedShader* untagged = Build("Shader \"T/NoVertex\" { SubShader { Pass { Name \"P\" } } }");
    EXPECT_EQ(untagged->GetSubShaderCount(), 0);
    EXPECT_EQ(console.Text(), "WARNING: Shader Unsupported: 'T/NoVertex' - Pass 'P' has no vertex shader\n");
    // The message is printed in several pieces. Text() joins them, while Prints() keeps each
    // piece, the first ending before the word "Unsupported".
    ASSERT_GE(console.Prints().size(), 2u);
    EXPECT_EQ(console.Prints()[0].m_Text, "WARNING: Shader ");

    // A forward-add pass without programs goes, and the forward base pass of
    // its group with it; the shadow caster stays and is found again.
    console.Clear();
    // Three passes with light modes: forward base with programs, forward add without, shadow
    // caster with programs. Since the failing pass has a "LightMode" tag, only the passes of its
    // lighting group go and the subshader stays.
    ParsedShader* grouped = Build(
        "Shader \"T/Groups\" { SubShader { " + PassText("Tags { \"LightMode\"=\"ForwardBase\" }") +
        " Pass { Tags { \"LightMode\"=\"ForwardAdd\" } } " + PassText("Tags { \"LightMode\"=\"ShadowCaster\" }") +
        " } }");
    ASSERT_EQ(grouped->GetSubShaderCount(), 1);
    const SubShader& sub = grouped->GetSubShader(0);
    ASSERT_EQ(sub.GetPassCount(), 1);
    EXPECT_EQ(sub.GetPass(0).m_LightMode, kLightModeShadowCaster);
    // The caster was third in the text, at index 2. Removing the two passes before it moves it to
    // 0, so the stored index has to be found again after the removal.
    EXPECT_EQ(sub.m_ShadowCasterPass, 0);
}

// Subshaders of single passes of the given light modes.
class GroupShader
{
public:
    // Builds a shader directly from objects, with no text, programs or asset, so that only the
    // light modes and LODs decide what PostLoadSetup chooses. Each pair makes one subshader, in
    // the given order, and that order matters to the choice.
    explicit GroupShader(std::initializer_list<std::pair<const char*, int32_t>> modesAndLODs)
    {
        for (const auto& [mode, lod] : modesAndLODs)
        {
            SubShader* sub = NUVRA_NEW(SubShader, kMemShader)();
            Pass* pass = NUVRA_NEW(Pass, kMemShader)(Pass::kNormal);
            pass->m_Tags[kShaderTagLightMode] = GetShaderTagId(mode);
            pass->ParseLightMode();
            sub->AddPass(pass);
            sub->m_LOD = lod;
            m_Shader.m_SubShaders.push_back(sub);
        }
        // This runs after the last subshader was added, because it fills m_GroupSubShader and the
        // masks from the whole list.
        m_Shader.PostLoadSetup();
    }
    ParsedShader m_Shader;
};

// m_GroupSubShader gives the subshader index for a lighting group, or -1 for none. The vertex mode
// answers group 0, forward group 2 and deferred group 4. A deferred subshader after a vertex one
// is not chosen, so group 4 stays -1; in the other cases each group gets its own subshader.
TEST(VornishShaderRuntime, GroupsPickTheFirstSubShaderUnlessASimplerPathCameFirst)
{
    GroupShader forwardThenVertex({{"ForwardBase", 0}, {"Vertex", 0}});
    EXPECT_EQ(forwardThenVertex.m_Shader.m_GroupSubShader[0], 1);
    EXPECT_EQ(forwardThenVertex.m_Shader.m_GroupSubShader[2], 0);

    GroupShader deferredThenForward({{"Deferred", 0}, {"ForwardBase", 0}});
    EXPECT_EQ(deferredThenForward.m_Shader.m_GroupSubShader[4], 0);
    EXPECT_EQ(deferredThenForward.m_Shader.m_GroupSubShader[2], 1);

    GroupShader vertexThenDeferred({{"Vertex", 0}, {"Deferred", 0}});
    EXPECT_EQ(vertexThenDeferred.m_Shader.m_GroupSubShader[0], 0);
    EXPECT_EQ(vertexThenDeferred.m_Shader.m_GroupSubShader[4], -1);

    GroupShader alwaysOnly({{"Always", 0}});
    // A pass with the mode "Always" serves groups 0 and 2: 1 + 4 = 5.
    EXPECT_EQ(alwaysOnly.m_Shader.GetSubShader(0).m_GroupMask, 5);
}

TEST(VornishShaderRuntime, SubShadersAboveTheMaximumLODAreNotChosen)
{
    // The subshaders have LODs 300 and 100. Under a maximum of 200 the first is passed over and
    // index 1 is active.
    GroupShader shader({{"Vertex", 300}, {"Vertex", 100}});
    shader.m_Shader.m_MaximumLOD = 200;
    // Changing the maximum alone does not change the choice; the setup has to run again after each
    // new value.
    shader.m_Shader.PostLoadSetup();
    EXPECT_EQ(shader.m_Shader.m_ActiveSubShader, 1);
    shader.m_Shader.m_MaximumLOD = 50;
    shader.m_Shader.PostLoadSetup();
    // With a maximum of 50 neither subshader fits, yet the active index is 0 and not -1. Only the
    // -1 in the group table shows that nothing was chosen.
    EXPECT_EQ(shader.m_Shader.m_ActiveSubShader, 0);
    EXPECT_EQ(shader.m_Shader.m_GroupSubShader[0], -1);
    // -1 follows the global maximum.
    shader.m_Shader.m_MaximumLOD = -1;
    // The global maximum is shared by the whole process, so it is saved here and put back at the
    // end. The checks in between are EXPECTs, which do not leave the function early.
    const int32_t saved = GetGlobalMaximumShaderLOD();
    SetGlobalMaximumShaderLODValue(200);
    shader.m_Shader.PostLoadSetup();
    EXPECT_EQ(shader.m_Shader.m_ActiveSubShader, 1);
    SetGlobalMaximumShaderLODValue(saved);
}
TEST(VornishShaderState, PropertyValuesAreSaturatedAndClampedToTheirRanges)
{
    ScopedKindDevice device(kGfxRendererOpenGLES3x, 2);
    const int32_t blend = GetShaderPropertyId("_TestBlend"), cull = GetShaderPropertyId("_TestCull");
    const int32_t op = GetShaderPropertyId("_TestOp"), depth = GetShaderPropertyId("_TestDepth");
    ShaderState state;
    // Each state value is a pair of a constant and a property id. With an id set, the sheet's
    // value is used in place of the constant 0.
    state.m_SrcBlend = {0, blend};
    state.m_Cull = {0, cull};
    state.m_StencilFront.m_Pass = {0, op};
    state.m_DepthTest = {0, depth};
    // The first row is limited to the ends of the ranges: blend 12 to 10, cull -3 to 0, stencil
    // operation 9 to 7, while depth 4 passes unchanged. In the second, NaN becomes 0, and huge or
    // infinite values end at the nearest limit. Converting such floats straight to int is
    // undefined in C++, so they must be limited first.
    const struct
    {
        float m_Blend, m_Cull, m_Op, m_Depth;
        int m_ExpectedBlend, m_ExpectedCull, m_ExpectedOp, m_ExpectedDepth;
    } cases[] = {
        {12, -3, 9, 4, 10, 0, 7, 4},
        {std::numeric_limits<float>::quiet_NaN(), 1e30f, -1e30f, std::numeric_limits<float>::infinity(), 0, 2, 0,
         8},
    };
    for (const auto& c : cases)
    {
        ShaderPropertySheet* sheet = NUVRA_NEW(ShaderPropertySheet, kMemShader)(kMemShader);
        sheet->SetFloat(blend, 0, c.m_Blend);
        sheet->SetFloat(cull, 0, c.m_Cull);
        sheet->SetFloat(op, 0, c.m_Op);
        sheet->SetFloat(depth, 0, c.m_Depth);
        EXPECT_EQ(state.ResolveBlend(sheet, nullptr).m_SourceBlend, c.m_ExpectedBlend);
        EXPECT_EQ(state.ResolveRaster(sheet, nullptr).m_CullMode, c.m_ExpectedCull);
        EXPECT_EQ(state.ResolveStencil(sheet, nullptr).m_FrontPass, c.m_ExpectedOp);
        EXPECT_EQ(state.ResolveDepth(sheet, nullptr).m_DepthFunction, c.m_ExpectedDepth);
        sheet->Release(kMemShader);
    }
}

TEST_F(VornishShaderTest, StencilFacesFollowTheCullModeAndMissingBlocksDisableIt)
{
    // Three passes: a general stencil block with back faces culled, no block at all, and a block
    // with settings for single faces only. Each gets its own state object.
    ParsedShader* shader = Build("Shader \"T/Stencil\" { SubShader { " +
                                 PassText("Cull Back Stencil { Comp Equal Pass Replace }") + " " + PassText("") +
                                 " " + PassText("Cull Off Stencil { CompFront Less PassBack Invert }") + " } }");
    ASSERT_EQ(shader->GetSubShaderCount(), 1);
    const SubShader& sub = shader->GetSubShader(0);
    ASSERT_EQ(sub.GetPassCount(), 3);
    // The cache entry at 0 already exists after the build, without any pass having been applied.
    const GfxStencilState& general = sub.GetPass(0).m_State.GetCache().at(0).m_Stencil->m_SourceState;
    EXPECT_TRUE(general.m_StencilEnable);
    // With back faces culled, the general block goes to the front face: Equal is 3 and Replace is
    // 2. The back face keeps the defaults, function 8 and operation 0.
    EXPECT_EQ(general.m_FrontFunction, 3);
    EXPECT_EQ(general.m_FrontPass, 2);
    EXPECT_EQ(general.m_BackFunction, 8);
    EXPECT_EQ(general.m_BackPass, 0);
    EXPECT_EQ(general.m_ReadMask, 255);

    EXPECT_FALSE(sub.GetPass(1).m_State.GetCache().at(0).m_Stencil->m_SourceState.m_StencilEnable);

    // No general set: each face takes its own set whatever the cull mode.
    const GfxStencilState& faces = sub.GetPass(2).m_State.GetCache().at(0).m_Stencil->m_SourceState;
    EXPECT_TRUE(faces.m_StencilEnable);
    // CompFront Less gives the front function 2 and PassBack Invert gives the back operation 5.
    // What the block leaves out stays at the defaults: front operation 0, back function 8.
    EXPECT_EQ(faces.m_FrontFunction, 2);
    EXPECT_EQ(faces.m_FrontPass, 0);
    EXPECT_EQ(faces.m_BackFunction, 8);
    EXPECT_EQ(faces.m_BackPass, 5);
}

TEST_F(VornishShaderTest, MaterialsThatDisagreeOnAStateDrivingPropertyGetTheirOwnCacheEntries)
{
    ParsedShader* shader = Build("Shader \"T/Key\" { Properties { _KeySrc (\"S\", Float) = 1 }\n"
                                 "SubShader { " +
                                 PassText("Blend [_KeySrc] Zero") + " } }");
    ASSERT_EQ(shader->GetSubShaderCount(), 1);
    ShaderState& state = shader->GetSubShader(0).GetPass(0).m_State;
    const int32_t id = GetShaderPropertyId("_KeySrc");
    const ShaderPropertySheet* global = &GlobalShaderState::Get().GetProperties();
    const auto material = [&](float value)
    {
        // The sheet belongs to the test, which releases all three at the end.
        ShaderPropertySheet* sheet = NUVRA_NEW(ShaderPropertySheet, kMemShader)(kMemShader);
        sheet->SetFloat(id, 0, value);
        return sheet;
    };
    ShaderPropertySheet* a = material(5);
    ShaderPropertySheet* b = material(5);
    ShaderPropertySheet* c = material(10);
    const auto key = [&](const ShaderPropertySheet* sheet)
    { return static_cast<int32_t>(state.ComputeStateKey(sheet, global)); };
    // The key depends on the value and not on the sheet: a and b are separate sheets that both
    // hold 5, so their keys are equal, while 10 in c gives another.
    EXPECT_EQ(key(a), key(b));
    EXPECT_NE(key(a), key(c));
    // The cache already holds what the build made, so the growth is measured from here.
    const size_t before = state.GetCache().size();
    for (const ShaderPropertySheet* sheet : {a, b, c})
        shader->PrepareStates(key(sheet), sheet, global);
    // Three calls add two entries. The call for b finds the entry made for a, because their keys
    // match.
    ASSERT_EQ(state.GetCache().size(), before + 2);
    EXPECT_EQ(state.FindEntry(key(a))->m_Blend->m_SourceState.m_SourceBlend, 5);
    EXPECT_EQ(state.FindEntry(key(c))->m_Blend->m_SourceState.m_SourceBlend, 10);
    for (ShaderPropertySheet* sheet : {a, b, c})
        sheet->Release(kMemShader);
}

// Keeps the argument of each call, so a test can check both how often a failure was reported and
// whether the pass was restarted.
class RecordingSink final : public PassFailureSink
{
public:
    void OnPassFailed(bool restarted) override { m_Calls.push_back(restarted); }
    std::vector<bool> m_Calls;
};

TEST_F(VornishShaderTest, ApplyingAPassSetsProgramsAndTheCachedStatesOnTheDevice)
{
    ParsedShader* shader = Build("Shader \"T/Apply\" { SubShader { " +
                                 PassText("Blend SrcAlpha OneMinusSrcAlpha ZWrite Off Cull Front "
                                          "Stencil { Ref 3 Comp Always Pass Replace }") +
                                 " } }");
    ASSERT_EQ(shader->GetSubShaderCount(), 1);
    Pass& pass = shader->GetSubShader(0).GetPass(0);
    const ShaderState::CacheEntry& entry = pass.m_State.GetCache().at(0);
    EXPECT_EQ(entry.m_Blend->m_SourceState.m_SourceBlend, 5);
    EXPECT_EQ(entry.m_Blend->m_SourceState.m_DestinationBlend, 10);
    EXPECT_FALSE(entry.m_Depth->m_SourceState.m_DepthWrite);
    EXPECT_EQ(entry.m_Raster->m_SourceState.m_CullMode, 1);

    // Recording starts only after the build, so calls made while the states were created don't
    // count.
    m_Device->SetRecording(true);
    GlobalShaderState& global = GlobalShaderState::Get();
    // The second round shows that applying again makes the same five calls with the same state
    // objects and adds no entry to the cache.
    for (int round = 0; round < 2; ++round)
    {
        m_Device->ClearRecordedCalls();
        SubProgram* vertex = ApplyPass(pass, 0, shader->GetDefaultProperties(), global, nullptr, nullptr);
        ASSERT_NE(vertex, nullptr);
        // The return value is the chosen variant of the vertex program, not the program itself.
        EXPECT_EQ(vertex, pass.m_State.GetProgram(kProgramSlotVertex)->GetVariants().at(0));
        char stencil[64];
        // The address in the text proves that the cached object was set. The stencil reference, 3,
        // is a separate argument of the call and not part of that object.
        std::snprintf(stencil, sizeof(stencil), "SetStencilState %p 3", static_cast<const void*>(entry.m_Stencil));
        char blend[64];
        std::snprintf(blend, sizeof(blend), "SetBlendState %p", static_cast<const void*>(entry.m_Blend));
        const std::vector<std::string>& calls = m_Device->GetRecordedCalls();
        // This check must stop the test when it fails, since the lines below index up to 4. Calls
        // 2 and 3 are counted but not compared.
        ASSERT_EQ(calls.size(), 5u) << round;
        EXPECT_EQ(calls[0], "SetShaders");
        EXPECT_EQ(calls[1], blend);
        EXPECT_EQ(calls[4], stencil);
        EXPECT_EQ(pass.m_State.GetCache().size(), 1u);
    }
    EXPECT_TRUE(m_Device->IsShaderActive(kShaderVertex));
    EXPECT_TRUE(m_Device->IsShaderActive(kShaderFragment));
}

TEST_F(VornishShaderTest, APassWhoseVariantsAllFailDrawsWithTheErrorShadersPrograms)
{
    ParsedShader* error = Build("Shader \"T/Error\" { SubShader { " + PassText("") + " } }");
    ASSERT_EQ(error->GetSubShaderCount(), 1);

    // The vertex program has only a TEST_FAILING variant; the fragment
    // program's TEST_FAILING variant cannot be made on the device.
    m_Asset.m_Rows[10] = PlainRecord("vertex", {"TEST_FAILING"});
    m_Asset.m_Rows[11] = PlainRecord("fine", {});
    // The factory of the fixture makes a program with the code "unsupported" report itself
    // unsupported. The variant loads but cannot be used.
    m_Asset.m_Rows[12] = PlainRecord("unsupported", {"TEST_FAILING"});
    ParsedShader* shader = Build(
        "Shader \"T/Failing\" { SubShader { Pass {"
        " Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 10 } }"
        " Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 11 } SubProgram \"gles3 \" { GpuProgramIndex 12 } }"
        " } } }");
    ASSERT_EQ(shader->GetSubShaderCount(), 1);
    Pass& pass = shader->GetSubShader(0).GetPass(0);

    // A context of its own keeps the keyword out of the shared global state, where it would change
    // the variants other tests get.
    GlobalShaderState context;
    context.m_Keywords.Enable(ShaderKeywordMap::Create("TEST_FAILING"));
    RecordingSink sink;
    // With TEST_FAILING on, the pass cannot use its own programs, so the returned vertex variant
    // is the error shader's. The sink is told once, with true, and the pass is marked unsupported.
    SubProgram* vertex = ApplyPass(pass, 0, nullptr, context, error, &sink);
    const Program* errorVertex = error->GetSubShader(0).GetPass(0).m_State.GetProgram(kProgramSlotVertex);
    EXPECT_EQ(vertex, errorVertex->GetVariants().at(0));
    EXPECT_EQ(sink.m_Calls, std::vector<bool>{true});
    EXPECT_TRUE(pass.m_State.IsMarkedUnsupported());
}

TEST(ShaderTimeValues, TimeDeltasAndColourSpaceConstants)
{
    BuiltinShaderParamValues values;
    values.Reset();
    // The arguments after the values are the time, 2 seconds, and two time steps, 0 and 1. Both
    // steps are outside the accepted range on purpose.
    WriteShaderTimeValues(values, 2.0f, 0.0f, 1.0f, kLinearColorSpace);
    const auto expectVector = [&](int index, Vector4f expected)
    {
        const Vector4f& actual = values.m_Vectors[index];
        const float got[4] = {actual.x, actual.y, actual.z, actual.w};
        const float want[4] = {expected.x, expected.y, expected.z, expected.w};
        // The constants are compared with a tolerance because the expected numbers are rounded.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], want[i], 1e-5f) << index << " " << i;
    };
    // For time t the vector is t/20, t, 2t and 3t: 0.1, 2, 4, 6.
    expectVector(70, Vector4f(0.1f, 2, 4, 6));
    // These are t, 2t, 3t and 4t with whole multiples of pi taken off: 2, 4 - pi, 6 - pi and 8 - 2
    // pi.
    expectVector(73, Vector4f(2, 0.8584073f, 2.8584073f, 1.7168145f));
    expectVector(71, Vector4f(std::sin(0.25f), std::sin(0.5f), std::sin(1.0f), std::sin(2.0f)));
    // Each step is followed by its reciprocal. The step 0 is raised to 0.005, which keeps 1/0.005
    // = 200 finite, and the step 1 is lowered to 0.2, giving 5.
    expectVector(74, Vector4f(0.005f, 200, 0.2f, 5));
    // In linear space, 0.21404114 is the sRGB value 0.5 converted to linear.
    expectVector(84, Vector4f(0.21404114f, 0.21404114f, 0.21404114f, 0.5f));
    // The last component is one minus the others: 1 - 0.04 = 0.96, and in gamma space 1 -
    // 0.2209163 = 0.7790837.
    expectVector(97, Vector4f(0.04f, 0.04f, 0.04f, 0.96f));

    // Written over the first results without a reset, so the changed entries must have been
    // replaced. A step of 0.05 is within the range and passes unchanged, with 1/0.05 = 20.
    WriteShaderTimeValues(values, 0.0f, 0.05f, 0.05f, kGammaColorSpace);
    expectVector(74, Vector4f(0.05f, 20, 0.05f, 20));
    expectVector(85, Vector4f(2, 2, 2, 2));
    expectVector(86, Vector4f(0.22f, 0.707f, 0.071f, 0));
    expectVector(97, Vector4f(0.2209163f, 0.2209163f, 0.2209163f, 0.7790837f));
}
} // namespace
} // namespace Nuvra::Vornish
