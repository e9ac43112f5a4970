/*
 * Builds a small scene in code and takes it down again. Build swaps in its own built-in shader
 * query, packs two shaders, fills two textures, then makes meshes, materials, a camera and two
 * objects, since the later steps use the earlier results. Instance IDs go into two lists as things
 * are made, so Destroy can still find them when Build returns false halfway. Build itself starts
 * with Destroy and can therefore be repeated.
 */
#include "Tools/RenderDemo/TextureShowcaseScene.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tools/ShaderPacker/PackShaderFile.h"

#include <cmath>
#include <cstring>

namespace Nuvra
{
namespace
{
constexpr int32_t kCubeSide = 16;
constexpr int32_t kSphereRings = 24;
constexpr int32_t kSphereSegments = 32;
// 32 / 4 = 8 blocks a side. TwiddledBlock needs a power of two here, otherwise its indices leave
// gaps and run past the grid's block count.
constexpr int32_t kPVRTCBlocks = TextureShowcaseScene::kPVRTCSide / 4;

template <class T> T* Produce(int32_t classID)
{
    return static_cast<T*>(ProduceObject(classID, 0, kMemBaseObject, kCreateObjectDefault));
}

// An opaque PVRTC colour: 5 bits of red and green; blue 4 bits for colour A
// (bit 0 is the block's mode bit), 5 for colour B.
uint32_t OpaqueColour(uint32_t r5, uint32_t g5, uint32_t b5, bool colourB)
{
    // Colour A drops blue's lowest bit to leave the mode bit zero: 13 becomes (13 >> 1) << 1 = 12,
    // while colour B keeps 13.
    const uint32_t blue = colourB ? (b5 & 0x1F) : ((b5 >> 1) & 0xF) << 1;
    return 0x8000u | ((r5 & 0x1F) << 10) | ((g5 & 0x1F) << 5) | blue;
}

// Block (x, y) of a square grid: the coordinates' bits interleaved, y first.
uint32_t TwiddledBlock(uint32_t x, uint32_t y)
{
    // For x = 3 and y = 5 in the 8 by 8 grid, y's bits 1, 0, 1 go to places 0, 2, 4 and x's bits
    // 1, 1, 0 to places 1, 3, 5, giving 1 + 16 + 2 + 8 = 27.
    uint32_t index = 0;
    for (uint32_t bit = 0; (1u << bit) < uint32_t(kPVRTCBlocks); ++bit)
        index |= (((y >> bit) & 1u) << (2 * bit)) | (((x >> bit) & 1u) << (2 * bit + 1));
    return index;
}
} // namespace

std::vector<uint8_t> TextureShowcaseScene::MakePVRTCData()
{
    // Each block blends a dark colour that changes across the image and a
    // bright one that changes down it, by a diagonal ramp of modulation.
    std::vector<uint8_t> data(size_t(kPVRTCBlocks) * kPVRTCBlocks * 8);
    for (uint32_t by = 0; by < uint32_t(kPVRTCBlocks); ++by)
        for (uint32_t bx = 0; bx < uint32_t(kPVRTCBlocks); ++bx)
        {
            // Two bits per texel, the first texel lowest. The first row gets 0, 1, 1, 2, so its
            // byte is 4 + 16 + 128 = 148; the last texel gets (3 + 3 + 1) / 2 = 3.
            uint32_t modulation = 0;
            for (uint32_t py = 0; py < 4; ++py)
                for (uint32_t px = 0; px < 4; ++px)
                    modulation |= std::min(3u, (px + py + 1) / 2) << (2 * (py * 4 + px));
            // The factors suit eight blocks a side: at bx = 7 red is 21 and blue 6, at by = 7
            // green is 30 and blue 28. Many more blocks would overflow five bits and wrap the
            // colours.
            const uint32_t colourA = OpaqueColour(bx * 3, 4, 20 - bx * 2, false);
            const uint32_t colourB = OpaqueColour(31, 16 + by * 2, by * 4, true);
            const uint32_t colours = colourA | (colourB << 16);
            uint8_t* block = data.data() + size_t(TwiddledBlock(bx, by)) * 8;
            for (int i = 0; i < 4; ++i)
            {
                block[i] = uint8_t(modulation >> (8 * i));
                block[4 + i] = uint8_t(colours >> (8 * i));
            }
        }
    return data;
}

Shader* TextureShowcaseScene::PackShader(const std::string& shadersFolder, const char* file, std::string& error)
{
    ShaderPacker::PackedShader packed;
    if (!ShaderPacker::PackShaderFile(shadersFolder, file, packed, error))
        return nullptr;
    Shader* shader = Produce<Shader>(ClassIDs::Shader);
    m_Assets.push_back(shader->GetInstanceID());
    shader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(),
                              packed.m_DecompressedSize);
    shader->SetScriptText(packed.m_Text.c_str());
    return shader;
}

bool TextureShowcaseScene::Build(const std::string& shadersFolder, std::string& error)
{
    Destroy();
    if (!m_Builtins.Load())
    {
        error = "the built-in shaders did not load";
        return false;
    }
    // The query is swapped only after a successful Load, and m_Built is set before anything else
    // can fail, so each later return false leaves Destroy able to restore the old query.
    m_PreviousBuiltins = SetBuiltinResourceQuery(&m_Builtins);
    m_Built = true;
    Shader* cubeShader = PackShader(shadersFolder, "Unlit-Cubemap.shader", error);
    Shader* flatShader = cubeShader != nullptr ? PackShader(shadersFolder, "Unlit-Texture.shader", error) : nullptr;
    if (flatShader == nullptr)
        return false;

    // The cube map: one colour per face, point sampled.
    Cubemap* cube = Produce<Cubemap>(ClassIDs::Cubemap);
    m_Assets.push_back(cube->GetInstanceID());
    cube->ResetToDefaults();
    if (!cube->InitTexture(kCubeSide, kCubeSide, kTexFormatRGBA32, 0, 6, -1, nullptr))
    {
        error = "the cube map was refused";
        return false;
    }
    for (int32_t face = 0; face < 6; ++face)
    {
        ImageRef image;
        if (!cube->GetImageReference(image, face, 0))
        {
            error = "the cube map has no face " + std::to_string(face);
            return false;
        }
        for (int32_t y = 0; y < kCubeSide; ++y)
            for (int32_t x = 0; x < kCubeSide; ++x)
                std::memcpy(image.GetRowPtr(y) + x * 4, &kFaceColours[face], 4);
    }
    cube->GetSettingsForWrite().m_FilterMode = 0;
    cube->Apply(false, false);

    // The PVRTC texture, point sampled so each texel shows as decoded.
    Texture2D* pvrtc = Produce<Texture2D>(ClassIDs::Texture2D);
    m_Assets.push_back(pvrtc->GetInstanceID());
    pvrtc->ResetToDefaults();
    pvrtc->SetName("PVRTC");
    const std::vector<uint8_t> data = MakePVRTCData();
    // The size test guards the memcpy below, which copies data.size() bytes: 8 * 8 blocks of 8
    // bytes are 512, the same as 32 * 32 texels at 4 bits.
    if (!pvrtc->InitTexture(kPVRTCSide, kPVRTCSide, kTexFormatPVRTC_RGB4, 0, 1, -1, nullptr) ||
        pvrtc->GetSharedTextureData()->m_ImageSize != static_cast<int32_t>(data.size()))
    {
        error = "the PVRTC texture was refused";
        return false;
    }
    pvrtc->MakePixelsUnique();
    // The data pointer is fetched after MakePixelsUnique, not kept from the size test, so the
    // bytes land in the block the texture holds after that call.
    std::memcpy(const_cast<SharedTextureData*>(pvrtc->GetSharedTextureData())->GetData(), data.data(), data.size());
    pvrtc->GetSettingsForWrite().m_FilterMode = 0;
    pvrtc->Apply(false, false);

    // A sphere of unit radius with outward normals; triangles wind
    // clockwise seen from outside.
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices;
    // Both loops include their last value, so the seam column exists twice and a ring holds 33
    // vertices. The total of 25 * 33 = 825 has to stay within the range of 16-bit indices.
    for (int32_t ring = 0; ring <= kSphereRings; ++ring)
    {
        const float theta = 3.1415927f * static_cast<float>(ring) / kSphereRings;
        for (int32_t segment = 0; segment <= kSphereSegments; ++segment)
        {
            const float phi = 2.0f * 3.1415927f * static_cast<float>(segment) / kSphereSegments;
            positions.emplace_back(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
        }
    }
    for (int32_t ring = 0; ring < kSphereRings; ++ring)
        for (int32_t segment = 0; segment < kSphereSegments; ++segment)
        {
            // b lies one ring of 33 vertices after a. Ring 1, segment 2 gives a = 35 and b = 68,
            // so the triangles are 35, 36, 68 and 36, 69, 68. Thanks to the doubled seam, a + 1
            // needs no wrap at the last segment.
            const uint16_t a = static_cast<uint16_t>(ring * (kSphereSegments + 1) + segment);
            const uint16_t b = static_cast<uint16_t>(a + kSphereSegments + 1);
            indices.insert(indices.end(), {a, uint16_t(a + 1), b, uint16_t(a + 1), uint16_t(b + 1), b});
        }
    Mesh* sphere = Produce<Mesh>(ClassIDs::Mesh);
    m_Assets.push_back(sphere->GetInstanceID());
    sphere->SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
    // On a unit sphere around the origin a vertex's position is also its normal; with another
    // radius the normals would need an array of their own.
    sphere->SetNormals(positions.data(), static_cast<uint32_t>(positions.size()));
    if (!sphere->SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, kMeshTopologyTriangles,
                            Mesh::kIndices16Bit))
    {
        error = "the sphere's indices were refused";
        return false;
    }

    const float half = kQuadSide / 2.0f;
    const Vector3f quadCorners[4] = {Vector3f(-half, -half, 0), Vector3f(half, -half, 0), Vector3f(-half, half, 0),
                                     Vector3f(half, half, 0)};
    const float quadUVs[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    const uint16_t quadIndices[6] = {0, 2, 1, 1, 2, 3};
    Mesh* quad = Produce<Mesh>(ClassIDs::Mesh);
    m_Assets.push_back(quad->GetInstanceID());
    quad->SetVertices(quadCorners, 4);
    quad->SetUV(0, quadUVs, 2, 4);
    if (!quad->SetIndices(quadIndices, 6, 0, kMeshTopologyTriangles, Mesh::kIndices16Bit))
    {
        error = "the quad's indices were refused";
        return false;
    }

    Material* cubeMaterial = Material::CreateFromShader(cubeShader, 0);
    m_Assets.push_back(cubeMaterial->GetInstanceID());
    m_SphereMaterial = cubeMaterial->GetInstanceID();
    cubeMaterial->SetTexture(GetShaderPropertyId("_MainTex"), cube);
    Material* flatMaterial = Material::CreateFromShader(flatShader, 0);
    m_Assets.push_back(flatMaterial->GetInstanceID());
    flatMaterial->SetTexture(GetShaderPropertyId("_MainTex"), pvrtc);

    GameObject* cameraObject = CreateGameObject("Main Camera", "Transform", "Camera", nullptr);
    m_GameObjects.push_back(cameraObject->GetInstanceID());
    m_Camera = cameraObject->GetInstanceID();
    Camera& camera = GetCamera();
    camera.SetClearFlags(kCameraClearSolidColor);
    camera.SetBackgroundColor(ColorRGBA(kClearColour.r / 255.0f, kClearColour.g / 255.0f, kClearColour.b / 255.0f, 1));
    camera.SetFar(100.0f);

    AddObject("Sphere", sphere, cubeMaterial, m_SpherePosition);
    AddObject("PVRTC quad", quad, flatMaterial, m_QuadPosition);
    UpdateRenderers(true);
    return true;
}

void TextureShowcaseScene::AddObject(const char* name, Object* mesh, Object* material, const Vector3f& position)
{
    m_GameObjects.push_back(AddMeshObject(name, mesh, material, position));
}

// Valid only between a successful Build and Destroy, as the ID is resolved without a test for a
// missing object.
Material& TextureShowcaseScene::GetSphereMaterial() const
{
    return *PPtr<Material>::FromInstanceID(m_SphereMaterial);
}

Camera& TextureShowcaseScene::GetCamera() const
{
    return *PPtr<GameObject>::FromInstanceID(m_Camera)->QueryComponent<Camera>();
}

void TextureShowcaseScene::Destroy()
{
    for (int32_t id : m_GameObjects)
        if (GameObject* gameObject = PPtr<GameObject>::FromInstanceID(id).Dereference())
            DestroyGameObjectHierarchy(*gameObject);
    // Newest first: materials go before the meshes, textures and shaders made earlier, so users
    // are destroyed before what they use.
    for (auto it = m_Assets.rbegin(); it != m_Assets.rend(); ++it)
        if (Object* object = PPtr<Object>::FromInstanceID(*it).Dereference())
            DestroySingleObject(object);
    m_GameObjects.clear();
    m_Assets.clear();
    m_Camera = 0;
    UpdateRenderers(true);
    if (m_Built)
    {
        // The default shader is released while this scene's built-ins still exist, and the old
        // query is back before Unload, so lookups no longer reach m_Builtins by then. Clearing
        // m_Built makes a second Destroy, such as the destructor's, skip this.
        Shader::ReleaseDefaultShader();
        SetBuiltinResourceQuery(m_PreviousBuiltins);
        m_Builtins.Unload();
        m_Built = false;
    }
}
} // namespace Nuvra
