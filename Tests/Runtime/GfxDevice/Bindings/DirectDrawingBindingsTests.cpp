// Graphics, GL and Gizmos driven through the managed API, in the graphics
// bindings binary (its environment starts the scripting runtime with the
// graphics bindings installed): the matrix stacks, immediate primitives,
// clears, meshes drawn at once and blits through a two-pass material, on an
// OpenGL ES 3 recording device.

#include "Platform/Vorpex/ManagedArray.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Bindings/SetPassRecord.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/GCHandle.h"
#include "Platform/Vorpex/InternalCalls.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Runtime/Camera/CullingGroup.h"
#include "ScriptingAPI/Graphics/ComputeBuffer.h"
#include "ScriptingAPI/Graphics/CullingGroup.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Runtime/Scripting/InternalCallNameList.h"
#include "Tests/Runtime/Shaders/VornishTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
using NuvraEngine::Color;
using NuvraEngine::GL;
using NuvraEngine::Graphics;
using NuvraEngine::Vector3;
using ScriptingTests::CatchManaged;
using ScriptingTests::RaisedException;

// Leaves out entries logged from the memory sources, so that the tests can compare the whole list
// of messages exactly without depending on what the allocators report meanwhile.
std::vector<std::string> LoggedMessages(const LogCapture& log)
{
    std::vector<std::string> out;
    for (const LogCapture::Entry& entry : log.Entries())
        if (entry.m_File.find("Runtime/Core/Memory/") == std::string::npos)
            out.push_back(entry.m_Message);
    return out;
}

// Element 12 holds the x translation of this column-major matrix. One number is enough to mark a
// matrix, and TranslationOf reads it back to tell which one the device holds.
Matrix4x4f Translation(float x)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    matrix.m_Data[12] = x;
    return matrix;
}

float TranslationOf(const Matrix4x4f& matrix) { return matrix.m_Data[12]; }

// Both passes use the same two programs, so they differ only in their position. The SubProgram
// name "gles3 " includes a trailing space and must equal the renderer tag that the fixture sets.
const char* const kTwoPassShader =
    "Shader \"Test/TwoPass\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} }"
    " SubShader {"
    " Pass { Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } }"
    " Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } } }"
    " Pass { Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } }"
    " Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } } } } }";

// A two-pass material on an OpenGL ES 3 recording device, no pass set yet.
class DirectDrawingTest : public ::testing::Test
{
protected:
    // The renderer tag is set before the shader text is read, since it names the SubPrograms in
    // kTwoPassShader. The shader is kept before the material, an order the destructor relies on.
    DirectDrawingTest() : m_Device(kGfxRendererOpenGLES3x, 2), m_Factory(kGpuProgramFamilyGLSL)
    {
        GetGraphicsCaps().rendererTags = {"gles3 "};
        m_Device->SetRecording(true);
        // The record of the last set pass outlives a test. One left behind by an earlier test
        // would let DrawMeshNow draw where it is expected to refuse.
        ClearSetPassRecord();
        Shader* shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(shader);
        Keep(shader);
        EXPECT_TRUE(Testing::SetVertexFragmentBlob(*shader));
        EXPECT_TRUE(shader->SetScriptText(kTwoPassShader));
        m_Material = Material::CreateFromShader(shader, 0);
        // The name appears in the message that Blit logs for an invalid pass, so the expected text
        // there depends on it.
        m_Material->SetName("TwoPass");
        Keep(m_Material);
        m_ManagedMaterial = static_cast<NuvraEngine::Material*>(GetOrCreateScriptingWrapper(m_Material));
    }
    // The pass record is cleared before the objects go. They are then destroyed newest first, so
    // the material goes before its shader, while the device and the factory are still alive
    // because members are destroyed only after this body.
    ~DirectDrawingTest() override
    {
        ClearSetPassRecord();
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (Object* object = ResolveInstanceId(*it))
                DestroySingleObject(object);
    }

    // Keeps the instance ID and not the pointer: an object that a test has already destroyed then
    // resolves to null and is skipped at teardown.
    void Keep(Object* object) { m_Objects.push_back(object->GetInstanceID()); }

    // The recorded calls whose name starts with one of the prefixes.
    std::vector<std::string> Calls(std::initializer_list<const char*> prefixes)
    {
        // rfind with position 0 matches only at the start of the name. Calls keep their recorded
        // order, but one that matches two prefixes would be listed twice, so prefixes passed
        // together must not overlap.
        std::vector<std::string> out;
        for (const std::string& call : m_Device->GetRecordedCalls())
            for (const char* prefix : prefixes)
                if (call.rfind(prefix, 0) == 0)
                    out.push_back(call);
        return out;
    }
    // Counts since the last ClearRecordedCalls, so a test clears the record before the step it
    // wants to measure.
    int32_t Draws() { return static_cast<int32_t>(Calls({"DrawBuffers"}).size()); }
    // Counts applied passes by their shader changes; the blit tests use this in place of the
    // number of draws.
    int32_t Passes() { return static_cast<int32_t>(Calls({"SetShaders"}).size()); }

    // Splits a unit quad along the diagonal between corners 1 and 2, one triangle for each
    // sub-mesh. The number of draws then tells how many sub-meshes were drawn.
    NuvraEngine::Mesh* TwoSubMeshQuad()
    {
        Mesh* mesh = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        Keep(mesh);
        const Vector3f corners[4] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)};
        const uint16_t first[3] = {0, 2, 1};
        const uint16_t second[3] = {1, 2, 3};
        mesh->SetVertices(corners, 4);
        // The count is raised first so that sub-mesh 1 exists when its indices are set.
        mesh->SetSubMeshCount(2);
        EXPECT_TRUE(mesh->SetIndices(first, 3, 0, kMeshTopologyTriangles, Mesh::kIndices16Bit));
        EXPECT_TRUE(mesh->SetIndices(second, 3, 1, kMeshTopologyTriangles, Mesh::kIndices16Bit));
        return static_cast<NuvraEngine::Mesh*>(GetOrCreateScriptingWrapper(mesh));
    }

    // Declared before the factory, so it is constructed first and destroyed after it.
    Testing::ScopedKindDevice m_Device;
    Testing::ScopedProgramFactory m_Factory;
    Material* m_Material = nullptr;
    NuvraEngine::Material* m_ManagedMaterial = nullptr;
    // Instance IDs in order of creation, which the destructor walks backwards.
    std::vector<int32_t> m_Objects;
};

// Fifteen pushes fit; the sixteenth logs once per stack and stores nothing,
// so the next pop brings back what the fifteenth pushed. Popping past the
// bottom logs once per stack and still hands the device the bottom slot.
TEST_F(DirectDrawingTest, MatrixStacksHoldFifteenPushesAndOnlyLogBeyondEitherEnd)
{
    GfxDevice& device = GetGfxDevice();
    for (int push = 1; push <= 16; ++push)
    {
        // Each stack gets its own range (push, 100 + push, 200 + push), so a value read back after
        // a pop shows both the slot and the stack it came from.
        device.SetViewMatrix(Translation(static_cast<float>(push)));
        device.SetWorldMatrix(Translation(100.0f + push));
        device.SetProjectionMatrix(Translation(200.0f + push));
        // A new capture for each push ties the messages to that push alone.
        LogCapture log;
        GL::PushMatrix();
        if (push < 16)
            EXPECT_TRUE(LoggedMessages(log).empty()) << push;
        else
            EXPECT_EQ(LoggedMessages(log), std::vector<std::string>(3, "Matrix stack full depth reached"));
    }
    // Overwrites the current matrices with a value that was never pushed, so the checks below can
    // pass only if the pop really restored something.
    device.SetViewMatrix(Translation(-1.0f));
    device.SetWorldMatrix(Translation(-1.0f));
    device.SetProjectionMatrix(Translation(-1.0f));
    GL::PopMatrix();
    // 15 and not 16: the values set before the sixteenth push were never stored.
    EXPECT_EQ(TranslationOf(device.GetViewMatrix()), 15.0f);
    EXPECT_EQ(TranslationOf(device.GetWorldMatrix()), 115.0f);
    EXPECT_EQ(TranslationOf(device.GetProjectionMatrix()), 215.0f);
    // With the pop above, these fourteen make fifteen, which empties the stacks.
    for (int pop = 14; pop >= 1; --pop)
    {
        GL::PopMatrix();
        EXPECT_EQ(TranslationOf(device.GetViewMatrix()), static_cast<float>(pop));
    }

    LogCapture log;
    device.SetViewMatrix(Translation(-1.0f));
    GL::PopMatrix();
    EXPECT_EQ(LoggedMessages(log), std::vector<std::string>(3, "Matrix stack empty"));
    // The bottom slot still holds what the first push stored: 1 for the view and 201 for the
    // projection. The -1 set just before is replaced although the stack was empty.
    EXPECT_EQ(TranslationOf(device.GetViewMatrix()), 1.0f);
    EXPECT_EQ(TranslationOf(device.GetProjectionMatrix()), 201.0f);
}

// Only lines, triangles, strips and quads open a primitive; the others
// raise before the device sees anything.
TEST_F(DirectDrawingTest, BeginRefusesModesOutsideTheFourPrimitives)
{
    for (const int32_t mode : {0, 2, 3, 6, 8})
    {
        // Cleared for each mode, so a call recorded for an earlier one cannot hide or cause a
        // failure here.
        m_Device->ClearRecordedCalls();
        const RaisedException raised = CatchManaged([&] { GL::Begin(mode); });
        EXPECT_EQ(raised.m_ClassName, "NuvraException") << mode;
        EXPECT_EQ(raised.m_Message, "Invalid mode for GL.Begin") << mode;
        EXPECT_TRUE(m_Device->GetRecordedCalls().empty()) << mode;
    }
    for (const int32_t mode : {1, 4, 5, 7})
    {
        const RaisedException raised = CatchManaged([&] {
            GL::Begin(mode);
            // Closes the primitive so that the next mode does not begin inside an open one.
            GL::End();
        });
        // An empty class name means that nothing was raised.
        EXPECT_TRUE(raised.m_ClassName.empty()) << mode;
    }
}

TEST_F(DirectDrawingTest, ClearsChooseTheirBuffersAndDefaultTheDepthToOne)
{
    // The first number in the recorded call is a mask: 1 for colour, 6 for depth, and 7 for both,
    // since 1 | 6 = 7. The colour is passed along even when only depth is cleared.
    struct Case
    {
        bool m_Depth, m_Color;
        const char* m_Call;
    };
    const Color grey(0.5f, 0.5f, 0.5f, 1.0f);
    for (const Case& c : {Case{false, true, "Clear 1 0.5 0.5 0.5 1 0.25 0"}, Case{true, false, "Clear 6 0.5 0.5 0.5 1 0.25 0"},
                          Case{true, true, "Clear 7 0.5 0.5 0.5 1 0.25 0"}})
    {
        m_Device->ClearRecordedCalls();
        GL::Clear(c.m_Depth, c.m_Color, grey, 0.25f);
        EXPECT_EQ(Calls({"Clear"}), std::vector<std::string>{c.m_Call});
    }
    m_Device->ClearRecordedCalls();
    // Without the last argument the depth arrives as 1. It is the number after the four colour
    // channels, where the cases above show 0.25.
    GL::Clear(true, false, grey);
    EXPECT_EQ(Calls({"Clear"}), std::vector<std::string>{"Clear 6 0.5 0.5 0.5 1 1 0"});
}

// Held at namespace scope because the callback is a plain function pointer and cannot carry a
// capture.
int32_t s_PluginEvent = 0;
void RecordPluginEvent(int32_t eventID) { s_PluginEvent = eventID; }

TEST_F(DirectDrawingTest, PluginEventsNeedACallbackAndReachIt)
{
    s_PluginEvent = 0;
    m_Device->ClearRecordedCalls();
    const RaisedException raised = CatchManaged([] { GL::IssuePluginEvent(nullptr, 5); });
    EXPECT_EQ(raised.m_ClassName, "ArgumentException");
    EXPECT_TRUE(m_Device->GetRecordedCalls().empty());
    // The pointer travels as void*, so the compiler cannot check the signature: the function must
    // take one int32_t and return nothing. The check that follows also needs the callback to have
    // run before this call returns.
    GL::IssuePluginEvent(reinterpret_cast<void*>(&RecordPluginEvent), 7);
    EXPECT_EQ(s_PluginEvent, 7);
}

TEST_F(DirectDrawingTest, GizmosDoNothingInThePlayer)
{
    using NuvraEngine::Gizmos;
    GfxDevice& device = GetGfxDevice();
    // Recorded calls, log messages and the view matrix are three places where a gizmo could leave
    // a trace; all three are compared at the end.
    const float view = TranslationOf(device.GetViewMatrix());
    m_Device->ClearRecordedCalls();
    LogCapture log;
    Gizmos::set_color(Color(1, 0, 0, 1));
    NuvraEngine::Matrix4x4 matrix{};
    Gizmos::set_matrix(matrix);
    Gizmos::DrawLine(Vector3(0, 0, 0), Vector3(1, 1, 1));
    Gizmos::DrawRay(Vector3(0, 0, 0), Vector3(0, 1, 0));
    Gizmos::DrawRay(NuvraEngine::Ray(Vector3(0, 0, 0), Vector3(1, 0, 0)));
    Gizmos::DrawWireSphere(Vector3(0, 0, 0), 1.0f);
    Gizmos::DrawSphere(Vector3(0, 0, 0), 1.0f);
    Gizmos::DrawWireCube(Vector3(0, 0, 0), Vector3(1, 1, 1));
    Gizmos::DrawCube(Vector3(0, 0, 0), Vector3(1, 1, 1));
    // Both overloads are called, with and without the trailing flag.
    Gizmos::DrawIcon(Vector3(0, 0, 0), Vorpex::NewString("Light"));
    Gizmos::DrawIcon(Vector3(0, 0, 0), Vorpex::NewString("Light"), false);
    EXPECT_TRUE(m_Device->GetRecordedCalls().empty());
    EXPECT_TRUE(LoggedMessages(log).empty());
    EXPECT_EQ(TranslationOf(device.GetViewMatrix()), view);
}

// Without a pass nothing is drawn; after SetPass material index -1 draws
// every sub-mesh, another index that one, and the device's matrices come back.
TEST_F(DirectDrawingTest, MeshesDrawNowOnlyAfterAPassWasSet)
{
    NuvraEngine::Mesh* quad = TwoSubMeshQuad();
    NuvraEngine::Matrix4x4 matrix{};
    // The braces above set every element to zero, so the diagonal has to be filled in to make an
    // identity.
    matrix.m00 = matrix.m11 = matrix.m22 = matrix.m33 = 1.0f;
    {
        // The fixture cleared the pass record, so this draw comes before any SetPass.
        LogCapture log;
        Graphics::DrawMeshNow(quad, matrix);
        EXPECT_EQ(LoggedMessages(log), std::vector<std::string>{"DrawMesh requires material.SetPass before!"});
        EXPECT_EQ(Draws(), 0);
    }
    ASSERT_TRUE(m_ManagedMaterial->SetPass(0));
    GfxDevice& device = GetGfxDevice();
    // Differs from the identity passed to the draw. If DrawMeshNow left its own matrix on the
    // device, the translation read back would be 0 and not 3.
    device.SetWorldMatrix(Translation(3.0f));
    m_Device->ClearRecordedCalls();
    Graphics::DrawMeshNow(quad, matrix);
    // One draw for each of the quad's two sub-meshes, as no material index was given.
    EXPECT_EQ(Draws(), 2);
    EXPECT_EQ(TranslationOf(device.GetWorldMatrix()), 3.0f);
    m_Device->ClearRecordedCalls();
    Graphics::Internal_DrawMeshNow2(quad, matrix, 1);
    EXPECT_EQ(Draws(), 1);

    // A pass is set by now, so the exception comes from the null mesh and not from a missing pass.
    const RaisedException raised = CatchManaged([&] { Graphics::DrawMeshNow(nullptr, matrix); });
    EXPECT_EQ(raised.m_ClassName, "NullReferenceException");
    EXPECT_EQ(raised.m_Message, "");
}

// Pass -1 applies every pass in turn for its full-screen quad; a pass in
// range only that one; any other pass only logs. Missing materials and
// offsets raise.
TEST_F(DirectDrawingTest, BlitsDrawEveryPassOrTheOneAskedAndRefuseMissingInputs)
{
    struct Case
    {
        int32_t m_Pass;
        int32_t m_Draws;
        std::vector<std::string> m_Log;
    };
    // The material has passes 0 and 1, which makes 2 the first index out of range. That case logs,
    // applies no pass and raises nothing.
    for (const Case& c : {Case{-1, 2, {}}, Case{1, 1, {}},
                          Case{2, 0, {"Invalid pass number (2) for Graphics.Blit. Material=TwoPass, npasses=2"}}})
    {
        m_Device->ClearRecordedCalls();
        LogCapture log;
        Graphics::Blit(nullptr, nullptr, m_ManagedMaterial, c.m_Pass);
        EXPECT_EQ(Passes(), c.m_Draws) << c.m_Pass;
        EXPECT_EQ(LoggedMessages(log), c.m_Log) << c.m_Pass;
    }
    m_Device->ClearRecordedCalls();
    Graphics::BlitMultiTap(nullptr, nullptr, m_ManagedMaterial,
                           Vorpex::NewArray<NuvraEngine::Vector2>(2));
    EXPECT_EQ(Passes(), 2);

    struct Refusal
    {
        // std::function gives one type to lambdas with different captures, so they can share a
        // table.
        std::function<void()> m_Call;
        const char* m_Message;
    };
    // A managed material whose native object is gone. The reference itself is not null, yet it
    // must be refused with the same message as a null one.
    NuvraEngine::Material* destroyed = NuvraEngine::Material::New(m_ManagedMaterial);
    DestroySingleObject(static_cast<Object*>(GetCachedNativePointer(destroyed)));
    for (const Refusal& r :
         {Refusal{[] { Graphics::Blit(nullptr, nullptr, nullptr); }, "material is null"},
          Refusal{[&] { Graphics::Blit(nullptr, nullptr, destroyed, 0); }, "material is null"},
          Refusal{[] { Graphics::BlitMultiTap(nullptr, nullptr, nullptr, nullptr); }, "material is null"},
          Refusal{[&] { Graphics::BlitMultiTap(nullptr, nullptr, m_ManagedMaterial, nullptr); }, "offsets is null"}})
    {
        m_Device->ClearRecordedCalls();
        const RaisedException raised = CatchManaged(r.m_Call);
        EXPECT_EQ(raised.m_ClassName, "ArgumentException") << r.m_Message;
        EXPECT_EQ(raised.m_Message, r.m_Message);
        // The refusal comes before any pass is applied, so a bad argument leaves no half-done
        // blit.
        EXPECT_EQ(Passes(), 0);
    }
}

TEST_F(DirectDrawingTest, DrawsWithoutTheirInputLogOrRaise)
{
    {
        LogCapture log;
        // The braces leave the texture null, while both rectangles are filled with usable values,
        // so the missing texture is the only reason not to draw.
        NuvraEngine::InternalDrawTextureArguments arguments{};
        arguments.screenRect = NuvraEngine::Rect(0, 0, 32, 32);
        arguments.sourceRect = NuvraEngine::Rect(0, 0, 1, 1);
        Graphics::DrawTexture(arguments);
        EXPECT_EQ(LoggedMessages(log), std::vector<std::string>{"DrawGUITexture: texture is null"});
    }
    // Release leaves the managed object in place, which gives a second kind of unusable buffer
    // besides null.
    NuvraEngine::ComputeBuffer* released = NuvraEngine::ComputeBuffer::New(4, 16, 256);
    released->Release();
    // The cast gives both entries the same type; a bare nullptr would keep the list's element type
    // from being deduced.
    for (NuvraEngine::ComputeBuffer* buffer : {static_cast<NuvraEngine::ComputeBuffer*>(nullptr), released})
    {
        LogCapture log;
        Graphics::DrawProceduralIndirect(0, buffer, 0);
        EXPECT_EQ(LoggedMessages(log), std::vector<std::string>{"Graphics.DrawProceduralIndirect with null buffer"});
        // The same buffer is treated differently by the two calls: the indirect draw logs and
        // returns, while binding a write target raises.
        const RaisedException raised = CatchManaged([&] { Graphics::SetRandomWriteTarget(1, buffer); });
        EXPECT_EQ(raised.m_ClassName, "NullReferenceException");
        EXPECT_EQ(raised.m_Message, "GetRef");
    }
    // The record was not cleared between the steps, so this covers every draw attempted above.
    EXPECT_EQ(Draws(), 0);
}

// Shared by all listeners and kept between tests, so a test clears it before it counts on the
// content.
std::vector<std::string>& Heard()
{
    static std::vector<std::string> heard;
    return heard;
}

class StateListener : public System::Object
{
    // The handlers are static and take no state, so what they hear goes to Heard() and the group
    // they act on is read from s_Group.
    VORPEX_CLASS(StateListener, System::Object)
    static void Hear(NuvraEngine::CullingGroupEvent sphere)
    {
        // Writes "index:previous>current" with the states in decimal, so a change from 0x00 to
        // 0x81 on sphere 4 reads "4:0>129".
        Heard().push_back(std::to_string(sphere.m_Index) + ":" + std::to_string(sphere.m_PrevState) + ">" +
                          std::to_string(sphere.m_ThisState));
    }
    // Clears the group's callback: the next record meets none.
    static void HearOnce(NuvraEngine::CullingGroupEvent sphere)
    {
        Hear(sphere);
        // Runs while SendEvents is still going through its records. s_Group must point to the
        // sending group before this handler is installed.
        s_Group->onStateChanged = nullptr;
    }
    static NuvraEngine::CullingGroup* s_Group;
};
NuvraEngine::CullingGroup* StateListener::s_Group = nullptr;

// Builds the delegate without a target, as the handlers are static. The method is looked up by
// name among those registered for StateListener, so a new handler must also be added to the list
// below.
NuvraEngine::CullingGroup::StateChangedCallback* Listener(const char* name)
{
    return static_cast<NuvraEngine::CullingGroup::StateChangedCallback*>(
        Vorpex::NewDelegate(NuvraEngine::CullingGroup::StateChangedCallback::VorpexClass(), nullptr,
                            StateListener::VorpexClass()->FindMethod(name, 1, 0)));
}

// Creates the native group and stores it in the managed object by hand. The native group joins the
// engine's list at once, so the caller has to end it with Dispose or Finalize, or it stays listed
// for later tests.
NuvraEngine::CullingGroup* NewManagedGroup()
{
    auto* group = Vorpex::New<NuvraEngine::CullingGroup>();
    group->m_NativeHandle = CreateCullingGroup();
    return group;
}
} // namespace

// Makes the handlers known to the scripting runtime under the names that Listener looks up.
VORPEX_BEGIN_CLASS(StateListener, "Tests", "CullingGroupStateListener", NuvraEngine::kEngineImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Hear)
    VORPEX_METHOD(HearOnce)
VORPEX_END_CLASS()

namespace
{
TEST(DirectDrawingCompleteness, EveryGraphicsGLGizmosComputeBufferAndCullingGroupCallIsRegistered)
{
    const auto listed = ScriptingTests::ReadListedInternalCallNames();
    // The counts are fixed here so that a name missing from the list fails the test; checking only
    // the listed names would pass with fewer of them.
    for (const auto& [className, count] : std::vector<std::pair<std::string, size_t>>{
             {"NuvraEngine.Graphics", 10}, {"NuvraEngine.GL", 15}, {"NuvraEngine.Gizmos", 8},
             {"NuvraEngine.ComputeBuffer", 4}, {"NuvraEngine.CullingGroup", 2}})
    {
        const auto entry = listed.find(className);
        // Has to stop the test, because the next line dereferences the entry.
        ASSERT_NE(entry, listed.end()) << className;
        EXPECT_EQ(entry->second.size(), count) << className;
        for (const std::string& name : entry->second)
            EXPECT_TRUE(Vorpex::IsInternalCallRegistered(name.c_str())) << "not registered: " << name;
    }
}

// Changes reach the callback one record at a time, the callback read again
// before each; without a callback or records nothing happens.
TEST(CullingGroupScripting, SendEventsHandsEachRecordToTheCallbackItFinds)
{
    // Each record holds the sphere index, the previous state and the new one. In decimal 0x81 is
    // 129 and 0x80 is 128, as in the texts expected below.
    const NuvraEngine::CullingGroupEvent events[3] = {{4, 0x00, 0x81}, {7, 0x81, 0x02}, {9, 0x02, 0x80}};
    NuvraEngine::CullingGroup* group = NewManagedGroup();
    Heard().clear();
    // Sent before a callback is set: the group has to ignore three valid records without raising.
    NuvraEngine::CullingGroup::SendEvents(group, events, 3);
    group->onStateChanged = Listener("Hear");
    NuvraEngine::CullingGroup::SendEvents(group, events, 0);
    // A negative count is treated like zero.
    NuvraEngine::CullingGroup::SendEvents(group, events, -1);
    EXPECT_TRUE(Heard().empty());
    NuvraEngine::CullingGroup::SendEvents(group, events, 3);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"4:0>129", "7:129>2", "9:2>128"}));

    Heard().clear();
    StateListener::s_Group = group;
    group->onStateChanged = Listener("HearOnce");
    // The first record is delivered and its handler removes the callback. The second then finds
    // null and raises, unlike a group that had no callback from the start, which stays silent.
    const RaisedException cleared = CatchManaged([&] { NuvraEngine::CullingGroup::SendEvents(group, events, 3); });
    EXPECT_EQ(cleared.m_ClassName, "NullReferenceException");
    EXPECT_EQ(Heard(), std::vector<std::string>{"4:0>129"});
    const RaisedException none = CatchManaged([&] { NuvraEngine::CullingGroup::SendEvents(nullptr, events, 3); });
    EXPECT_EQ(none.m_ClassName, "NullReferenceException");
    group->Dispose();
}

// The engine's reports after a cull find the managed group through its
// handle; the two releases both unlist the group and clear the field, the
// finaliser's only after its message.
TEST(CullingGroupScripting, DisposeAndTheFinaliserUnlistTheGroupOnce)
{
    // Groups made elsewhere in the process may be listed already, so the checks compare with this
    // number and not with zero.
    const size_t listed = GetCullingGroups().size();
    NuvraEngine::CullingGroup* disposed = NewManagedGroup();
    EXPECT_EQ(GetCullingGroups().size(), listed + 1);
    {
        LogCapture log;
        disposed->Dispose();
        // The first call cleared the handle, so the second finds nothing to release and must
        // neither log nor unlist again.
        disposed->Dispose();
        EXPECT_TRUE(LoggedMessages(log).empty());
    }
    EXPECT_EQ(disposed->m_NativeHandle, nullptr);
    EXPECT_EQ(GetCullingGroups().size(), listed);

    NuvraEngine::CullingGroup* forgotten = NewManagedGroup();
    {
        LogCapture log;
        // Called directly, since a garbage collector would run it at an unknown time, perhaps
        // outside the capture.
        forgotten->Finalize();
        EXPECT_EQ(LoggedMessages(log), std::vector<std::string>{"Culling group was not disposed. You have to call "
                                                                "Dispose explicitly from the main thread. This will "
                                                                "likely result in a crash."});
    }
    EXPECT_EQ(forgotten->m_NativeHandle, nullptr);
    EXPECT_EQ(GetCullingGroups().size(), listed);
    LogCapture log;
    // With the field already cleared, a repeated run skips the warning as well as the release.
    forgotten->Finalize();
    EXPECT_TRUE(LoggedMessages(log).empty());
}

TEST(CullingGroupScripting, TheEnginesReportsReachTheManagedGroup)
{
    NuvraEngine::CullingGroup* group = NewManagedGroup();
    CullingGroup& native = *static_cast<CullingGroup*>(group->m_NativeHandle);
    // The native side knows the managed group only through this handle. Being strong, it also
    // keeps the group from being collected until it is freed.
    const uint32_t handle = Vorpex::GCHandleNew(group, Vorpex::GCHandleKind::kStrong);
    native.SetManagedObject(handle);
    group->onStateChanged = Listener("Hear");
    Heard().clear();
    // This is the engine's own event type, not the managed one used above. The previous state is
    // not set here, and the expected text shows that it starts as 0.
    CullingGroupEvent event;
    event.m_Index = 3;
    event.m_CurrentState = 0x80;
    // Goes through the installed sink, the path the engine itself uses, and not straight to the
    // managed SendEvents.
    GetCullingGroupEventSink().SendEvents(native, &event, 1);
    EXPECT_EQ(Heard(), std::vector<std::string>{"3:0>128"});
    // The test made the handle, so it frees it. No report may be sent for this group afterwards,
    // because the native side still holds the old number until Dispose.
    Vorpex::GCHandleFree(handle);
    group->Dispose();
}
} // namespace
} // namespace Nuvra::Testing
