// The mesh, mesh filter, renderer and sprite calls driven through the
// managed API, in the graphics bindings binary (its environment starts the
// scripting runtime with the graphics bindings installed).

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/InternalCalls.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Meshes/SpriteRenderer.h"
#include "Runtime/Meshes/TrailRenderer.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/Sprite.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Runtime/Scripting/InternalCallNameList.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
using ScriptingTests::CatchManaged;
using ScriptingTests::RaisedException;
using ManagedMesh = NuvraEngine::Mesh;
using ManagedMaterial = NuvraEngine::Material;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

// Drives meshes, filters, renderers, sprites and trails through their managed wrappers and checks
// both sides, what a script reads back and what the native object then holds. A refused call shows
// up either as a logged message, collected with LogCapture and compared as a whole list, or as a
// managed exception, caught with CatchManaged. Native objects are recorded by instance ID through
// Keep and NativeOf, so a test may destroy some of them itself before the fixture clears up the
// rest. The last test compares the listed internal call names with those registered.
std::vector<std::string> MessagesOf(const LogCapture& log)
{
    std::vector<std::string> out;
    // Entries logged from the memory sources are left out, since one unrelated message would break
    // the exact comparisons in the tests.
    for (const LogCapture::Entry& entry : log.Entries())
        if (entry.m_File.find("Runtime/Core/Memory/") == std::string::npos)
            out.push_back(entry.m_Message);
    return out;
}

// Callers name T themselves where the list cannot give it, as with a null next to a material
// pointer.
template <class T> System::ArrayOf<T>* ArrayOf(std::initializer_list<T> values)
{
    System::ArrayOf<T>* array = Vorpex::NewArray<T>(static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (const T& value : values)
        (*array)[i++] = value;
    return array;
}

// Used for channel data whose values don't matter one by one, and for arrays of a deliberately
// wrong length.
template <class T> System::ArrayOf<T>* Filled(int32_t count, T value)
{
    System::ArrayOf<T>* array = Vorpex::NewArray<T>(count);
    for (int32_t i = 0; i < count; ++i)
        (*array)[i] = value;
    return array;
}

// Copies the elements into a vector so that EXPECT_EQ compares contents and not array pointers.
// The array must not be null.
std::vector<int32_t> Ints(System::ArrayOf<int32_t>* array)
{
    return std::vector<int32_t>(array->GetData(), array->GetData() + array->GetLength());
}

// The tests compare these pointers with what the managed getters return, which relies on a native
// object keeping one wrapper. The cast is unchecked, so Managed has to match the native type.
template <class Managed> Managed* Wrap(Object* native)
{
    return static_cast<Managed*>(GetOrCreateScriptingWrapper(native));
}

// Everything a test makes is destroyed with it.
class MeshRendererBindingsTest : public ::testing::Test
{
protected:
    // Works from IDs because a test may already have destroyed an object, and because the same ID
    // can be recorded several times. An ID that no longer resolves is skipped, so neither case
    // destroys anything twice.
    ~MeshRendererBindingsTest() override
    {
        for (int32_t id : m_Objects)
            if (Object* object = ResolveInstanceId(id))
            {
                // NewComponent records the holder and not the component, so components are
                // destroyed along with their game object.
                if (GameObject* gameObject = dynamic_cast<GameObject*>(object))
                    DestroyGameObjectHierarchy(*gameObject);
                else
                    DestroySingleObject(object);
            }
    }

    // Hands the same reference back, so a creation call can be wrapped in place.
    template <class T> T& Keep(T& object)
    {
        m_Objects.push_back(object.GetInstanceID());
        return object;
    }
    // Also the way copies made by the engine, such as those from get_mesh or get_material, get
    // onto the list for destruction. The native object must still be alive, since its pointer is
    // dereferenced here.
    template <class Native> Native& NativeOf(NuvraEngine::Object* managed)
    {
        return Keep(*static_cast<Native*>(GetCachedNativePointer(managed)));
    }

    // A script's quad: four corners, two triangles.
    ManagedMesh* NewQuad(const char* name = "Quad")
    {
        ManagedMesh* quad = ManagedMesh::New();
        NativeOf<Mesh>(quad).SetName(name);
        // Positions come before the triangles, because indices are checked against the vertex
        // count: 0 to 3 are valid only once four corners exist.
        quad->set_vertices(ArrayOf<Vector3>({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0)}));
        quad->set_triangles(ArrayOf<int32_t>({0, 2, 1, 1, 2, 3}));
        return quad;
    }

    Material& NewMaterial(const char* name)
    {
        // The error shader is always at hand and is enough here, as the tests look at names, slots
        // and identity and draw nothing.
        Material& material = Keep(*Material::CreateFromShader(Shader::GetErrorShader(), 0));
        material.SetName(name);
        return material;
    }

    // The class name and Component must stand for the same type: the name decides what is created,
    // the template argument what is looked up, and the result is dereferenced.
    template <class Component> Component& NewComponent(const char* className)
    {
        GameObject& gameObject = Keep(*CreateGameObject("Holder", "Transform", className, nullptr));
        return *gameObject.QueryComponent<Component>();
    }

    // Instance IDs in order of creation or first use, possibly with repeats.
    std::vector<int32_t> m_Objects;
};

TEST_F(MeshRendererBindingsTest, VertexChannelsRoundTripThroughScriptArrays)
{
    ManagedMesh* quad = NewQuad();
    ASSERT_EQ(quad->get_vertexCount(), 4);
    System::ArrayOf<Vector3>* corners = quad->get_vertices();
    ASSERT_EQ(corners->GetLength(), 4);
    EXPECT_EQ((*corners)[3].x, 1.0f);
    EXPECT_EQ((*corners)[3].y, 1.0f);

    // Channels interleave with the positions; each is read back as written.
    quad->set_normals(Filled(4, Vector3(0, 0, -1)));
    quad->set_uv(ArrayOf<Vector2>({Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(1, 1)}));
    quad->set_tangents(Filled(4, NuvraEngine::Vector4(1, 0, 0, -1)));
    quad->set_colors32(Filled(4, NuvraEngine::Color32(255, 0, 51, 255)));
    // Read only after tangents and colours were added too, so a channel that disturbs its
    // neighbours when the vertex layout grows would show here.
    EXPECT_EQ((*quad->get_normals())[2].z, -1.0f);
    System::ArrayOf<Vector2>* uv = quad->get_uv();
    ASSERT_EQ(uv->GetLength(), 4);
    EXPECT_EQ((*uv)[1].x, 1.0f);
    EXPECT_EQ((*uv)[2].y, 1.0f);
    EXPECT_EQ((*quad->get_tangents())[0].w, -1.0f);
    System::ArrayOf<NuvraEngine::Color>* colors = quad->get_colors();
    ASSERT_EQ(colors->GetLength(), 4);
    // 51 / 255 = 0.2, so the bytes written through colors32 come back as floats.
    EXPECT_FLOAT_EQ((*colors)[0].b, 0.2f); // bytes read as byte / 255
    EXPECT_EQ((*quad->get_vertices())[1].x, 1.0f);

    // Opened after the valid writes, so the list below holds just what the following calls log.
    LogCapture log;
    // A second coordinate set that was never written: empty, silently.
    EXPECT_EQ(quad->get_uv2()->GetLength(), 0);
    // A wrong length keeps the normals; null removes them.
    quad->set_normals(Filled(3, Vector3(1, 0, 0)));
    // The refused array has z = 0; reading -1 shows that nothing of it was copied.
    EXPECT_EQ((*quad->get_normals())[0].z, -1.0f);
    // Removing a channel with null is no error: the expected list has no message for it.
    quad->set_normals(nullptr);
    EXPECT_EQ(quad->get_normals()->GetLength(), 0);
    // Five elements for four vertices: too long is refused just like too short.
    quad->set_uv2(Filled(5, Vector2(0, 0)));
    EXPECT_EQ(MessagesOf(log),
              (std::vector<std::string>{
                  "Mesh.normals is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.",
                  "Mesh.uv2 is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array."}));
    EXPECT_EQ(quad->get_uv2()->GetLength(), 0);
}

TEST_F(MeshRendererBindingsTest, VertexArraysStopAt65535Elements)
{
    ManagedMesh* mesh = ManagedMesh::New();
    Keep(NativeOf<Mesh>(mesh));
    LogCapture log;
    mesh->set_vertices(Filled(65535, Vector3(1, 2, 3)));
    EXPECT_TRUE(MessagesOf(log).empty());
    EXPECT_EQ(mesh->get_vertexCount(), 65535);
    // One element more than the largest accepted count. The refusal leaves the earlier vertices in
    // place, which is why the count still reads 65535 afterwards.
    mesh->set_vertices(Filled(65536, Vector3(0, 0, 0)));
    EXPECT_EQ(MessagesOf(log),
              std::vector<std::string>{"Mesh.vertices is too large. A mesh may not have more than 65000 vertices."});
    EXPECT_EQ(mesh->get_vertexCount(), 65535);
    // Null is an empty array.
    mesh->set_vertices(nullptr);
    EXPECT_EQ(mesh->get_vertexCount(), 0);
}

// Every data call on a mesh scripts may not read logs its refusal with the
// mesh's name, returns an empty array and leaves the mesh as it was.
TEST_F(MeshRendererBindingsTest, AMeshThatIsNotReadableRefusesEveryDataCall)
{
    ManagedMesh* locked = NewQuad("Locked");
    Mesh& native = NativeOf<Mesh>(locked);
    // Locked only after NewQuad has filled it, since the setters used there would be refused from
    // now on.
    native.SetIsReadable(false);
    const struct
    {
        // Setters return nothing, so their lambdas use the comma operator to yield -1 after the
        // call. That lets getters and setters share one table.
        std::function<int32_t()> call; // the length returned, -1 for setters
        const char* message;
    } cases[] = {
        {[&] { return locked->get_vertices()->GetLength(); }, "Not allowed to access vertices on mesh 'Locked'"},
        {[&] { return locked->get_normals()->GetLength(); }, "Not allowed to access normals on mesh 'Locked'"},
        {[&] { return locked->get_tangents()->GetLength(); }, "Not allowed to access tangents on mesh 'Locked'"},
        {[&] { return locked->get_uv()->GetLength(); }, "Not allowed to access uv on mesh 'Locked'"},
        {[&] { return locked->get_uv2()->GetLength(); }, "Not allowed to access uv on mesh 'Locked'"},
        {[&] { return locked->get_colors()->GetLength(); }, "Not allowed to access colors on mesh 'Locked'"},
        {[&] { return locked->get_triangles()->GetLength(); }, "Not allowed to access triangles on mesh 'Locked'"},
        {[&] { return locked->GetTriangles(0)->GetLength(); }, "Not allowed to call GetTriangles() on mesh 'Locked'"},
        {[&] { return locked->set_vertices(Filled(2, Vector3(9, 9, 9))), -1; },
         "Not allowed to access vertices on mesh 'Locked'"},
        {[&] { return locked->set_normals(nullptr), -1; }, "Not allowed to access normals on mesh 'Locked'"},
        {[&] { return locked->set_colors32(nullptr), -1; }, "Not allowed to access colors on mesh 'Locked'"},
        {[&] { return locked->set_uv2(nullptr), -1; }, "Not allowed to access uv on mesh 'Locked'"},
        {[&] { return locked->set_triangles(ArrayOf<int32_t>({0, 1, 2})), -1; },
         "Not allowed to access triangles on mesh 'Locked'"},
        {[&] { return locked->SetTriangles(ArrayOf<int32_t>({0, 1, 2}), 0), -1; },
         "Not allowed to call SetTriangles() on mesh 'Locked'"},
        {[&] { return locked->RecalculateBounds(), -1; }, "Not allowed to call RecalculateBounds() on mesh 'Locked'"},
        {[&] { return locked->RecalculateNormals(), -1; }, "Not allowed to call RecalculateNormals() on mesh 'Locked'"},
    };
    for (const auto& c : cases)
    {
        // A fresh capture for each case, so exactly one message must come from exactly this call.
        LogCapture log;
        const int32_t length = c.call();
        // Getters must give 0 and setters give -1; a positive length would mean that mesh data
        // reached the script.
        EXPECT_TRUE(length <= 0) << c.message;
        EXPECT_EQ(MessagesOf(log), std::vector<std::string>{c.message});
    }
    // Looked up on the native side, where the flag doesn't block reading. Had any call got
    // through, there would be two vertices, three indices or a normal channel instead of the
    // quad's four vertices, six indices and none.
    EXPECT_EQ(native.GetVertexCount(), 4u);
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    native.GetTriangles(triangles, 0);
    EXPECT_EQ(triangles.size(), 6u);
    EXPECT_FALSE(native.GetVertexData().HasChannel(kShaderChannelNormal));
    // Counts stay open to scripts.
    EXPECT_EQ(locked->get_vertexCount(), 4);
}

TEST_F(MeshRendererBindingsTest, TrianglesAreCheckedBeforeAnyIndexChanges)
{
    ManagedMesh* quad = NewQuad();
    Mesh& native = NativeOf<Mesh>(quad);
    // The second sub-mesh is added natively and starts without triangles; the next call fills it
    // by index.
    native.SetSubMeshCount(2);
    quad->SetTriangles(ArrayOf<int32_t>({3, 2, 1}), 1);
    // The whole-mesh getter joins the sub-meshes in order: six indices from the first, then three
    // from the second.
    EXPECT_EQ(Ints(quad->get_triangles()), (std::vector<int32_t>{0, 2, 1, 1, 2, 3, 3, 2, 1}));
    EXPECT_EQ(Ints(quad->GetTriangles(1)), (std::vector<int32_t>{3, 2, 1}));

    // With four vertices, index 4 is the first one out of range, and -1 gets the same message and
    // not a wrapped value. Sub-mesh 2 is likewise the first past the end. The last case leaves
    // three vertices while the triangles still use index 3.
    const struct
    {
        std::function<void()> call;
        const char* message;
    } refused[] = {
        {[&] { quad->SetTriangles(ArrayOf<int32_t>({0, 1, 2, 3}), 0); },
         "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3."},
        {[&] { quad->SetTriangles(ArrayOf<int32_t>({0, 1, 4}), 0); },
         "Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: 3, VertexCount: 4"},
        {[&] { quad->SetTriangles(ArrayOf<int32_t>({0, 1, -1}), 0); },
         "Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: 3, VertexCount: 4"},
        {[&] { quad->SetTriangles(ArrayOf<int32_t>({0, 1, 2}), 2); },
         "Failed setting triangles. Submesh index is out of bounds."},
        {[&] { quad->SetTriangles(ArrayOf<int32_t>({0, 1, 2}), -1); },
         "Failed setting triangles. Submesh index is out of bounds."},
        // The whole-mesh setter keeps both sub-meshes when it refuses.
        {[&] { quad->set_triangles(ArrayOf<int32_t>({0, 1, 7})); },
         "Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: 3, VertexCount: 4"},
        {[&] { quad->set_triangles(ArrayOf<int32_t>({0, 1})); },
         "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3."},
        {[&] { quad->GetTriangles(2); }, "Failed getting triangles. Submesh index is out of bounds."},
        {[&] { quad->GetTriangles(-1); }, "Failed getting triangles. Submesh index is out of bounds."},
        // Too few vertices for the triangles.
        {[&] { quad->set_vertices(Filled(3, Vector3(0, 0, 0))); },
         "Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the "
         "triangles array."},
    };
    // The full index list is compared after every refusal, so a call that wrote part of its data
    // before checking would be caught. It also means each case starts from the same mesh.
    for (const auto& c : refused)
    {
        LogCapture log;
        c.call();
        EXPECT_EQ(MessagesOf(log), std::vector<std::string>{c.message});
        EXPECT_EQ(quad->get_subMeshCount(), 2) << c.message;
        EXPECT_EQ(Ints(quad->get_triangles()), (std::vector<int32_t>{0, 2, 1, 1, 2, 3, 3, 2, 1})) << c.message;
    }
    // A refused read still gives an empty array and not null, so scripts can take its length.
    EXPECT_EQ(quad->GetTriangles(2)->GetLength(), 0);

    // Accepted, the whole-mesh setter leaves one sub-mesh.
    quad->set_triangles(ArrayOf<int32_t>({0, 1, 2}));
    // The second sub-mesh and its triangle are gone, not kept as an empty one.
    EXPECT_EQ(quad->get_subMeshCount(), 1);
    EXPECT_EQ(Ints(quad->get_triangles()), (std::vector<int32_t>{0, 1, 2}));

    // Cleared, one empty sub-mesh is left.
    quad->Clear();
    EXPECT_EQ(quad->get_subMeshCount(), 1);
    EXPECT_EQ(quad->get_vertexCount(), 0);
    EXPECT_EQ(quad->get_triangles()->GetLength(), 0);
}

TEST_F(MeshRendererBindingsTest, RecalculationAndTheDynamicHintFollowTheData)
{
    ManagedMesh* quad = NewQuad();
    Mesh& native = NativeOf<Mesh>(quad);
    quad->RecalculateNormals();
    System::ArrayOf<Vector3>* normals = quad->get_normals();
    ASSERT_EQ(normals->GetLength(), 4);
    // The quad lies in the z = 0 plane, so its normal points along z; taking the absolute value
    // leaves the winding direction open.
    EXPECT_NEAR(std::abs((*normals)[0].z), 1.0f, 1e-5f);
    quad->set_vertices(ArrayOf<Vector3>({Vector3(0, 0, 0), Vector3(4, 0, 0), Vector3(0, 2, 0), Vector3(4, 2, 0)}));
    quad->RecalculateBounds();
    // x runs from 0 to 4 and y from 0 to 2, which puts the centre at (2, 1, 0).
    EXPECT_EQ(native.GetLocalAABB().m_Center, Vector3f(2, 1, 0));
    quad->MarkDynamic();
    EXPECT_NE(native.GetStateBits() & Mesh::kDynamicHint, 0);
    ManagedMesh* locked = NewQuad("Locked");
    Mesh& lockedNative = NativeOf<Mesh>(locked);
    lockedNative.SetIsReadable(false);
    // On a mesh that scripts may not read the hint is ignored, so the state bit stays clear.
    locked->MarkDynamic();
    EXPECT_EQ(lockedNative.GetStateBits() & Mesh::kDynamicHint, 0);
}

TEST_F(MeshRendererBindingsTest, AnEmptyCombineListEmptiesTheTarget)
{
    ManagedMesh* target = NewQuad();
    LogCapture log;
    target->CombineMeshes(Vorpex::NewArray<NuvraEngine::CombineInstance>(0));
    // An empty list is not a call without effect: the quad's own vertices are removed.
    EXPECT_EQ(target->get_vertexCount(), 0);
    // Filled again so that the null list below has something to empty; otherwise the count would
    // be 0 whatever the call did.
    target->set_vertices(Filled(2, Vector3(0, 0, 0)));
    target->CombineMeshes(nullptr);
    EXPECT_EQ(target->get_vertexCount(), 0);
    EXPECT_TRUE(MessagesOf(log).empty());
}

TEST_F(MeshRendererBindingsTest, DestroyedReceiversRaiseTheEmptyNullReference)
{
    ManagedMesh* gone = NewQuad();
    // The native mesh is destroyed while its managed wrapper stays in hand, which is the state a
    // script is in when it keeps a reference too long.
    DestroySingleObject(&NativeOf<Mesh>(gone));
    MeshRenderer& renderer = NewComponent<MeshRenderer>("MeshRenderer");
    NuvraEngine::Renderer* managedRenderer = Wrap<NuvraEngine::Renderer>(&renderer);
    DestroyObjectChecked(&renderer, false);
    // A mix of getters, setters and a plain method on both kinds of receiver. The null passed to
    // set_uv2 is a valid argument, so the exception can only concern the receiver.
    const std::function<void()> calls[] = {
        [&] { gone->get_vertices(); },
        [&] { gone->get_uv(); },
        [&] { gone->set_uv2(nullptr); },
        [&] { gone->Clear(); },
        [&] { managedRenderer->get_material(); },
        [&] { managedRenderer->set_sortingOrder(1); },
    };
    for (const auto& call : calls)
    {
        const RaisedException raised = CatchManaged(call);
        EXPECT_TRUE(raised.m_WasRaised);
        EXPECT_EQ(raised.m_ClassName, "NullReferenceException");
        // The empty message tells a dead receiver from a null argument, which raises the same
        // class with a text, as the material arrays do.
        EXPECT_EQ(raised.m_Message, "");
    }
}

TEST_F(MeshRendererBindingsTest, AFilterHandsOutItsOwnCopyOfTheSharedMesh)
{
    ManagedMesh* asset = NewQuad("Shared");
    MeshFilter& filter = NewComponent<MeshFilter>("MeshFilter");
    NuvraEngine::MeshFilter* managed = Wrap<NuvraEngine::MeshFilter>(&filter);
    managed->set_mesh(asset);
    // Assigning makes no copy; the filter shares the asset until the mesh is first read.
    EXPECT_EQ(managed->get_sharedMesh(), asset);

    ManagedMesh* own = managed->get_mesh();
    ASSERT_NE(own, asset);
    // Fetching the native side also records the copy, which no helper of the test created.
    Mesh& ownNative = NativeOf<Mesh>(own);
    EXPECT_EQ(std::string(ownNative.GetName()), "Shared Instance");
    // A second read returns the same copy and doesn't copy the copy; the shared mesh now is that
    // copy too.
    EXPECT_EQ(managed->get_mesh(), own);
    EXPECT_EQ(managed->get_sharedMesh(), own);
    // Editing the copy leaves the asset alone.
    own->set_vertices(Filled(4, Vector3(7, 7, 7)));
    EXPECT_EQ((*asset->get_vertices())[0].x, 0.0f);

    // Null and destroyed meshes clear the filter.
    managed->set_mesh(nullptr);
    EXPECT_EQ(managed->get_sharedMesh(), nullptr);
    ManagedMesh* gone = NewQuad();
    DestroySingleObject(&NativeOf<Mesh>(gone));
    // Set to a live mesh first, since the null above already left the filter empty and the check
    // below would pass without the destroyed mesh doing anything.
    managed->set_mesh(asset);
    managed->set_mesh(gone);
    EXPECT_EQ(filter.GetSharedMeshID(), 0);

    // A filter without a mesh makes an empty one named after itself.
    ManagedMesh* made = managed->get_mesh();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::string(NativeOf<Mesh>(made).GetName()), std::string(filter.GetName()));
    EXPECT_EQ(made->get_vertexCount(), 0);
}

TEST_F(MeshRendererBindingsTest, ReadingTheMaterialGivesTheRendererItsOwnInstance)
{
    Material& asset = NewMaterial("Paint");
    MeshRenderer& renderer = NewComponent<MeshRenderer>("MeshRenderer");
    NuvraEngine::Renderer* managed = Wrap<NuvraEngine::Renderer>(&renderer);
    // The slot has to exist before a material is put into it.
    renderer.SetMaterialCount(1);
    renderer.SetMaterialAt(asset.GetInstanceID(), 0);
    // Reading the shared material makes no instance: the asset's own wrapper comes back.
    EXPECT_EQ(managed->get_sharedMaterial(), Wrap<ManagedMaterial>(&asset));

    ManagedMaterial* own = managed->get_material();
    Material& ownNative = NativeOf<Material>(own);
    EXPECT_NE(&ownNative, &asset);
    EXPECT_EQ(std::string(ownNative.GetName()), "Paint (Instance)");
    // The instance is a new material but keeps using the asset's shader.
    EXPECT_EQ(ownNative.GetShader(), asset.GetShader());
    // Repeated reads give the same instance, and the shared getter returns it as well because it
    // took over the slot.
    EXPECT_EQ(managed->get_material(), own);
    EXPECT_EQ(managed->get_sharedMaterial(), own);
    EXPECT_EQ(std::string(asset.GetName()), "Paint");

    // No materials: nothing shared, and the first read installs an instance
    // of the default material.
    MeshRenderer& bare = NewComponent<MeshRenderer>("MeshRenderer");
    NuvraEngine::Renderer* bareManaged = Wrap<NuvraEngine::Renderer>(&bare);
    bare.SetMaterialCount(0);
    EXPECT_EQ(bareManaged->get_sharedMaterial(), nullptr);
    EXPECT_EQ(bareManaged->get_sharedMaterials()->GetLength(), 0);
    ManagedMaterial* fallback = bareManaged->get_material();
    Material& fallbackNative = NativeOf<Material>(fallback);
    EXPECT_EQ(std::string(fallbackNative.GetName()),
              std::string(Material::GetDefaultMaterial()->GetName()) + " (Instance)");
    // The read grew the renderer from no slots to one to hold the instance.
    EXPECT_EQ(bare.GetMaterialCount(), 1);
    EXPECT_EQ(bareManaged->get_sharedMaterial(), fallback);

    // The array read instantiates every slot; the shared read does not.
    Material& second = NewMaterial("Second");
    // Puts the plain assets back in both slots, replacing the instance made above, so that
    // get_materials has to instantiate each of them.
    managed->set_sharedMaterials(ArrayOf<ManagedMaterial*>({Wrap<ManagedMaterial>(&asset), Wrap<ManagedMaterial>(&second)}));
    System::ArrayOf<ManagedMaterial*>* shared = managed->get_sharedMaterials();
    ASSERT_EQ(shared->GetLength(), 2);
    EXPECT_EQ((*shared)[1], Wrap<ManagedMaterial>(&second));
    System::ArrayOf<ManagedMaterial*>* owns = managed->get_materials();
    ASSERT_EQ(owns->GetLength(), 2);
    EXPECT_EQ(std::string(NativeOf<Material>((*owns)[0]).GetName()), "Paint (Instance)");
    EXPECT_EQ(std::string(NativeOf<Material>((*owns)[1]).GetName()), "Second (Instance)");
    // The instances were stored in the slots, so the shared read now returns them in place of the
    // assets.
    EXPECT_EQ((*managed->get_sharedMaterials())[1], (*owns)[1]);
}

TEST_F(MeshRendererBindingsTest, MaterialSettersFillSlotsByInstanceID)
{
    Material* paints[3] = {&NewMaterial("A"), &NewMaterial("B"), &NewMaterial("C")};
    MeshRenderer& renderer = NewComponent<MeshRenderer>("MeshRenderer");
    NuvraEngine::Renderer* managed = Wrap<NuvraEngine::Renderer>(&renderer);
    managed->set_materials(ArrayOf<ManagedMaterial*>(
        {Wrap<ManagedMaterial>(paints[0]), Wrap<ManagedMaterial>(paints[1]), Wrap<ManagedMaterial>(paints[2])}));
    ASSERT_EQ(renderer.GetMaterialCount(), 3);

    // The single setter touches slot 0 only.
    managed->set_material(Wrap<ManagedMaterial>(paints[2]));
    // The IDs are those of the materials passed in, so assigning through either setter makes no
    // instances.
    EXPECT_EQ(renderer.GetMaterial(0).GetInstanceID(), paints[2]->GetInstanceID());
    EXPECT_EQ(renderer.GetMaterial(1).GetInstanceID(), paints[1]->GetInstanceID());
    EXPECT_EQ(renderer.GetMaterial(2).GetInstanceID(), paints[2]->GetInstanceID());
    managed->set_material(nullptr);
    // Null empties slot 0 and keeps the slot itself; ID 0 stands for no material.
    EXPECT_EQ(renderer.GetMaterialCount(), 3);
    EXPECT_EQ(renderer.GetMaterial(0).GetInstanceID(), 0);
    EXPECT_EQ(managed->get_sharedMaterial(), nullptr);

    // Empty arrays leave no slot; null elements leave theirs empty.
    managed->set_sharedMaterials(Vorpex::NewArray<ManagedMaterial*>(0));
    EXPECT_EQ(renderer.GetMaterialCount(), 0);
    managed->set_material(nullptr);
    // With no slots at all the single setter makes one, even when given null.
    EXPECT_EQ(renderer.GetMaterialCount(), 1);
    EXPECT_EQ(renderer.GetMaterial(0).GetInstanceID(), 0);
    managed->set_materials(ArrayOf<ManagedMaterial*>({nullptr, Wrap<ManagedMaterial>(paints[1])}));
    EXPECT_EQ(renderer.GetMaterialCount(), 2);
    EXPECT_EQ(renderer.GetMaterial(0).GetInstanceID(), 0);

    // The type is spelled out because two lambdas have different types and could not share a list
    // otherwise.
    for (const std::function<void()>& call : {std::function<void()>([&] { managed->set_materials(nullptr); }),
                                              std::function<void()>([&] { managed->set_sharedMaterials(nullptr); })})
    {
        const RaisedException raised = CatchManaged(call);
        EXPECT_EQ(raised.m_ClassName, "NullReferenceException");
        EXPECT_EQ(raised.m_Message, "material array is null");
    }
    // Both refused calls left the two slots from the last accepted array.
    EXPECT_EQ(renderer.GetMaterialCount(), 2);
}

TEST_F(MeshRendererBindingsTest, LightmapIndexAndSortingOrderKeepSixteenBits)
{
    MeshRenderer& renderer = NewComponent<MeshRenderer>("MeshRenderer");
    NuvraEngine::Renderer* managed = Wrap<NuvraEngine::Renderer>(&renderer);
    // 65535 and -1 both end up as 0xFFFF without a message. Values outside that range are reported
    // and stored as 0xFFFF too, so 70000 doesn't turn into its low bits, 4464.
    const struct
    {
        int32_t value;
        uint16_t stored;
        bool refused;
    } lightmaps[] = {{3, 3, false}, {65535, 65535, false}, {-1, 0xFFFF, false},
                     {65536, 0xFFFF, true}, {70000, 0xFFFF, true}, {-2, 0xFFFF, true}};
    for (const auto& c : lightmaps)
    {
        // Starts from a known other value, so a call that stored nothing would leave 5 and fail.
        // It comes before the capture to keep its own log out of the list.
        managed->set_lightmapIndex(5);
        LogCapture log;
        managed->set_lightmapIndex(c.value);
        EXPECT_EQ(renderer.GetLightmapIndex(), c.stored) << c.value;
        EXPECT_EQ(MessagesOf(log), c.refused ? std::vector<std::string>{"Lightmap index must be less than 65535"}
                                             : std::vector<std::string>{})
            << c.value;
    }

    // The sorting order keeps the low sixteen bits as a signed number, without a message: 40000 -
    // 65536 = -25536, and 65548 leaves 12.
    for (const auto& [value, stored] : {std::pair<int32_t, int32_t>{40000, -25536}, {-7, -7}, {65536 + 12, 12}})
    {
        managed->set_sortingOrder(value);
        EXPECT_EQ(managed->get_sortingOrder(), stored) << value;
        // The key must be packed from the wrapped order, or sorting would disagree with what the
        // script reads back.
        EXPECT_EQ(renderer.GetSortingKey(), PackSortingKey(renderer.GetSortingLayerValue(), stored)) << value;
    }

    managed->set_lightmapScaleOffset(NuvraEngine::Vector4(2, 3, 0.5f, 0.25f));
    EXPECT_EQ(renderer.GetLightmapST(false), Vector4f(2, 3, 0.5f, 0.25f));
    managed->set_enabled(false);
    EXPECT_FALSE(managed->get_enabled());
    // Disabling takes the renderer out of the scene at once, without waiting for a frame.
    EXPECT_FALSE(renderer.IsInScene());
    EXPECT_FALSE(managed->get_isVisible());
}

TEST_F(MeshRendererBindingsTest, TheBoundsAreTheWorldBoundsOfTheMeshDrawn)
{
    GameObject& holder = Keep(*CreateGameObject("Drawn", "Transform", "MeshFilter", "MeshRenderer", nullptr));
    NuvraEngine::Renderer* managed = Wrap<NuvraEngine::Renderer>(holder.QueryComponent<Renderer>());
    // Read before any mesh is assigned: the bounds are zero and no error is raised.
    const NuvraEngine::Bounds none = managed->get_bounds();
    EXPECT_EQ(none.m_Extent.x, 0.0f);
    EXPECT_EQ(none.m_Center.x, 0.0f);
    ManagedMesh* quad = NewQuad();
    Wrap<NuvraEngine::MeshFilter>(holder.QueryComponent<MeshFilter>())->set_mesh(quad);
    const NuvraEngine::Bounds drawn = managed->get_bounds();
    // The quad spans 0 to 1 and the holder has not been moved, so the world centre is 0.5. The
    // extent is half the size, also 0.5.
    EXPECT_FLOAT_EQ(drawn.m_Center.x, 0.5f);
    EXPECT_FLOAT_EQ(drawn.m_Extent.y, 0.5f);
}

TEST_F(MeshRendererBindingsTest, SpritesSkinnedMeshesAndTrailsFromScripts)
{
    // Null meshes and sprites are accepted and clear the renderer's.
    SkinnedMeshRenderer& skinned = NewComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    NuvraEngine::SkinnedMeshRenderer* managedSkinned = Wrap<NuvraEngine::SkinnedMeshRenderer>(&skinned);
    ManagedMesh* quad = NewQuad();
    managedSkinned->set_sharedMesh(quad);
    EXPECT_EQ(skinned.GetMeshInstanceID(), NativeOf<Mesh>(quad).GetInstanceID());
    managedSkinned->set_sharedMesh(nullptr);
    EXPECT_EQ(skinned.GetMeshInstanceID(), 0);

    Sprite& sprite = Keep(*static_cast<Sprite*>(ProduceObject(ClassIDs::Sprite, 0, kMemBaseObject, kCreateObjectDefault)));
    // The rectangle and the texture rectangle start at different positions, so a getter that
    // returns the wrong one would be noticed.
    sprite.SetRect(Rectf(2, 4, 16, 8));
    sprite.GetRenderData().m_TextureRect = Rectf(10, 20, 16, 8);
    sprite.GetRenderData().m_TextureRectOffset = Vector2f(1, 2);
    NuvraEngine::Sprite* managedSprite = Wrap<NuvraEngine::Sprite>(&sprite);
    SpriteRenderer& spriteRenderer = NewComponent<SpriteRenderer>("SpriteRenderer");
    NuvraEngine::SpriteRenderer* managedSpriteRenderer = Wrap<NuvraEngine::SpriteRenderer>(&spriteRenderer);
    managedSpriteRenderer->set_sprite(managedSprite);
    EXPECT_EQ(spriteRenderer.GetSpriteInstanceID(), sprite.GetInstanceID());
    managedSpriteRenderer->set_sprite(nullptr);
    EXPECT_EQ(spriteRenderer.GetSpriteInstanceID(), 0);
    managedSpriteRenderer->set_color(NuvraEngine::Color(0.5f, 0.25f, 1, 0.75f));
    EXPECT_EQ(spriteRenderer.GetColor().g, 0.25f);
    EXPECT_EQ(managedSpriteRenderer->get_color().a, 0.75f);

    EXPECT_EQ(managedSprite->get_rect().m_XMin, 2.0f);
    EXPECT_EQ(managedSprite->get_rect().m_Height, 8.0f);
    EXPECT_EQ(managedSprite->get_textureRect().m_YMin, 20.0f);
    EXPECT_EQ(managedSprite->get_textureRectOffset().y, 2.0f);
    // No texture was ever given to this sprite, and the getter answers null without raising
    // anything.
    EXPECT_EQ(managedSprite->get_texture(), nullptr);

    // A tightly packed sprite has no texture rectangle to give.
    sprite.GetRenderData().m_Settings = kSpriteNotRectanglePacked;
    const RaisedException rect = CatchManaged([&] { managedSprite->get_textureRect(); });
    EXPECT_EQ(rect.m_ClassName, "NuvraException");
    EXPECT_EQ(rect.m_Message, "Sprite is not rectangle-packed. TextureRect is invalid.");
    const RaisedException offset = CatchManaged([&] { managedSprite->get_textureRectOffset(); });
    EXPECT_EQ(offset.m_ClassName, "NuvraException");
    EXPECT_EQ(offset.m_Message, "Sprite is not rectangle-packed. TextureRectOffset is invalid.");

    // Trail values are stored as given, each on its own.
    TrailRenderer& trail = NewComponent<TrailRenderer>("TrailRenderer");
    NuvraEngine::TrailRenderer* managedTrail = Wrap<NuvraEngine::TrailRenderer>(&trail);
    // A negative time is neither clamped nor refused.
    managedTrail->set_time(-2.0f);
    managedTrail->set_startWidth(0.5f);
    managedTrail->set_endWidth(0.125f);
    // Writing the start width a second time must leave the end width at 0.125.
    managedTrail->set_startWidth(0.75f);
    EXPECT_EQ(managedTrail->get_time(), -2.0f);
    EXPECT_EQ(managedTrail->get_startWidth(), 0.75f);
    EXPECT_EQ(managedTrail->get_endWidth(), 0.125f);
}

TEST(MeshRendererBindingsCompleteness, EveryMeshRendererAndSpriteCallIsRegistered)
{
    const auto listed = ScriptingTests::ReadListedInternalCallNames();
    // The counts are fixed on purpose: when a call is added to or dropped from the list, the
    // number here has to change with it.
    for (const auto& [name, count] :
         {std::pair<const char*, size_t>{"NuvraEngine.Mesh", 25}, {"NuvraEngine.MeshFilter", 3},
          {"NuvraEngine.Renderer", 15}, {"NuvraEngine.SkinnedMeshRenderer", 1}, {"NuvraEngine.TrailRenderer", 6},
          {"NuvraEngine.Sprite", 4}, {"NuvraEngine.SpriteRenderer", 3}})
    {
        const auto entry = listed.find(name);
        // Stops the test when a class is missing from the list, since the entry is dereferenced
        // right after.
        ASSERT_NE(entry, listed.end()) << name;
        EXPECT_EQ(entry->second.size(), count) << name;
        for (const std::string& call : entry->second)
            EXPECT_TRUE(Vorpex::IsInternalCallRegistered(call.c_str())) << "not registered: " << call;
    }
}
} // namespace
} // namespace Nuvra::Testing
