// The renderer widget drawn: a cube under a renderer widget between two
// sprites of one panel is drawn after the first sprite and before the
// second, as the widgets' depths order them, whatever the cube's distance.
// The frame is left as a PNG beside the test output and probed.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/UI/Toolkit/RendererWidget.h"
#include "Kits/Kite/KiteDrawCall.h"
#include "Kits/Kite/Sprites/KiteAtlas.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "Runtime/Textures/TextureFormat.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Color;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// Size of the render target in pixels. The camera's orthographic size is half the height, so one
// world unit is one pixel and x runs from -32 to 32.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
// A layer the test content leaves empty: the probe camera sees only this.
constexpr int32_t kProbeLayer = 29;

// The layer is set on each object, as children do not take it from their parent, and the probe
// camera would not draw one without it. The position is set after the parent and is relative to
// it.
GameObject* Child(const char* name, GameObject* parent, float x, float z = 0.0f)
{
    GameObject* go = GameObject::New(NewString(name));
    go->set_layer(kProbeLayer);
    go->get_transform()->set_parent(parent->get_transform());
    go->get_transform()->set_localPosition(Vector3(x, 0.0f, z));
    return go;
}

// Apply is needed after the SetPixel calls: until then the colours exist only on the CPU side and
// drawing would not show them.
NuvraEngine::Texture2D* Plain(const Color& colour)
{
    auto* texture = NuvraEngine::Texture2D::New(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            texture->SetPixel(x, y, colour);
    texture->Apply();
    return texture;
}

// All squares use the same white sprite and differ by tint, so they can share one atlas. Each is
// 32 wide and centred on x: at -12 it covers -28 to 4.
Kite::KiteSprite* Square(const char* name, GameObject* panel, Kite::KiteAtlas* atlas, float x, int32_t depth,
                         const Color& colour)
{
    auto* sprite = Child(name, panel, x)->AddComponent<Kite::KiteSprite>();
    sprite->set_Atlas(atlas);
    sprite->set_SpriteName(NewString("White"));
    sprite->SetDimensions(32, 32);
    sprite->set_Depth(depth);
    sprite->set_Color(colour);
    return sprite;
}

// A cube of the given edge, both windings of every face, so it shows from any side.
NuvraEngine::Mesh* Cube(float edge)
{
    const float h = edge * 0.5f;
    auto* corners = Nuvra::Vorpex::NewArray<Vector3>(8);
    auto* uvs = Nuvra::Vorpex::NewArray<NuvraEngine::Vector2>(8);
    // The bits of i choose the signs: 1 for x, 2 for y, 4 for z. Corner 5 is thus (h, -h, h). The
    // texture has one colour, so a single point serves as uv for all corners.
    for (int i = 0; i < 8; ++i)
    {
        (*corners)[i] = Vector3(i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h);
        (*uvs)[i] = NuvraEngine::Vector2(0.5f, 0.5f);
    }
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    // Four triangles per face, 12 indices, 72 in all. The first two triangles go round the face
    // one way, the last two the other way: face {0, 1, 3, 2} begins with 0, 1, 3 and its reverse
    // with 3, 1, 0.
    auto* indices = Nuvra::Vorpex::NewArray<int32_t>(6 * 12);
    int n = 0;
    for (const auto& f : faces)
        for (const int order : {0, 1, 2, 0, 2, 3, 2, 1, 0, 3, 2, 0})
            (*indices)[n++] = f[order];
    NuvraEngine::Mesh* mesh = NuvraEngine::Mesh::New();
    mesh->set_vertices(corners);
    mesh->set_uv(uvs);
    mesh->set_triangles(indices);
    // Bounds are taken from the vertices, so this comes after they are set; culling goes by them.
    mesh->RecalculateBounds();
    return mesh;
}

void WritePng(const std::string& path, System::ArrayOf<Color>* pixels)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(kWidth) * kHeight * 4);
    for (int i = 0; i < kWidth * kHeight; ++i)
    {
        const Color& c = (*pixels)[i];
        const float channels[4] = {c.r, c.g, c.b, 1.0f};
        for (int k = 0; k < 4; ++k)
            bytes[i * 4 + k] = static_cast<uint8_t>(std::lround(std::clamp(channels[k], 0.0f, 1.0f) * 255.0f));
    }
    Nuvra::dynamic_array<uint8_t> png(Nuvra::kMemTempAlloc);
    Nuvra::EncodeImageToPNG(Nuvra::ImageRef(kWidth, kHeight, kWidth * 4, Nuvra::kTexFormatRGBA32, bytes.data()), png);
    if (std::FILE* file = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(png.data(), 1, png.size(), file);
        std::fclose(file);
    }
}

void CubeBetweenSprites(GameArena& arena)
{
    GameObject* cameraObject = GameObject::New(NewString("Probe Camera"));
    // The cube at z = 40 is 140 away from here, well within the far plane at 300.
    cameraObject->get_transform()->set_position(Vector3(0.0f, 0.0f, -100.0f));
    auto* camera = cameraObject->AddComponent<NuvraEngine::Camera>();
    camera->set_orthographic(true);
    camera->set_orthographicSize(kHeight * 0.5f);
    camera->set_nearClipPlane(0.3f);
    camera->set_farClipPlane(300.0f);
    camera->set_cullingMask(1 << kProbeLayer);
    camera->set_clearFlags(NuvraEngine::CameraClearFlags::SolidColor);
    camera->set_backgroundColor(Color(0.1f, 0.1f, 0.1f, 1.0f));
    camera->set_depth(-10.0f);
    NuvraEngine::RenderTexture* target = NuvraEngine::RenderTexture::New(kWidth, kHeight, 24);
    camera->set_targetTexture(target);

    GameObject* panelObject = GameObject::New(NewString("Probe Panel"));
    panelObject->set_layer(kProbeLayer);
    panelObject->AddComponent<Kite::ToolkitPanel>();
    auto* atlas = Kite::KiteAtlas::New();
    atlas->texture = Plain(Color(1.0f, 1.0f, 1.0f, 1.0f));
    // The sprite covers the whole 4 by 4 texture. It is added before the squares, which look it up
    // by the name "White".
    atlas->sprites->Add(Kite::KiteSpriteData::New(NewString("White"), 0, 0, 4, 4));
    // Red from -28 to 4, the cube from -8 to 8, blue from -4 to 28; the
    // cube stands far behind both sprites.
    Square("Under", panelObject, atlas, -12.0f, 0, Color(1.0f, 0.0f, 0.0f, 1.0f));
    GameObject* holder = Child("Model", panelObject, 0.0f);
    auto* widget = holder->AddComponent<RendererWidget>();
    // Between the depths 0 and 2 of the two squares, and this alone should place the cube: by
    // distance it lies behind both.
    widget->set_Depth(1);
    GameObject* cube = Child("Cube", holder, 0.0f, 40.0f);
    cube->AddComponent<NuvraEngine::MeshFilter>()->set_mesh(Cube(16.0f));
    auto* material = NuvraEngine::Material::New(NuvraEngine::Shader::Find(NewString("Unlit/Texture")));
    material->set_mainTexture(Plain(Color(0.0f, 1.0f, 0.0f, 1.0f)));
    cube->AddComponent<NuvraEngine::MeshRenderer>()->set_material(material);
    Square("Over", panelObject, atlas, 12.0f, 2, Color(0.0f, 0.0f, 1.0f, 1.0f));
    // The frames let the widget find its renderer, the panel build its draw calls and the camera
    // fill the target before anything is read.
    arena.StepFrames(3);

    auto* renderer = cube->GetComponent<NuvraEngine::MeshRenderer>();
    // The cube's queue must equal that of the widget's own draw call, 3001 for both. A missing
    // draw call shows as -1.
    Trace("widget initialised %d, draw call queue %d, cube queue %d", widget->initialised,
          widget->drawCall != nullptr ? widget->drawCall->get_RenderQueue() : -1,
          renderer->get_material()->get_renderQueue());

    NuvraEngine::RenderTexture* previous = NuvraEngine::RenderTexture::get_active();
    // ReadPixels copies from the active render texture, so the target is made active for the copy
    // and the earlier one is put back afterwards.
    NuvraEngine::RenderTexture::set_active(target);
    NuvraEngine::Texture2D* copy = NuvraEngine::Texture2D::New(kWidth, kHeight);
    copy->ReadPixels(NuvraEngine::Rect(0.0f, 0.0f, kWidth, kHeight), 0, 0);
    NuvraEngine::RenderTexture::set_active(previous);
    System::ArrayOf<Color>* pixels = copy->GetPixels();
    WritePng(std::string(NUVRA_GAME_TEST_ROOT) + "/RendererWidgetFrame.png", pixels);
    // Reads the middle row, x pixels from the centre, so x may run from -32 to 31. For -31 the
    // index is 24 x 64 + 32 - 31 = 1537, the second pixel of row 24.
    const auto at = [&](int x) {
        const Color& c = (*pixels)[(kHeight / 2) * kWidth + kWidth / 2 + x];
        return std::to_string(std::lround(c.r * 255)) + " " + std::to_string(std::lround(c.g * 255)) + " " +
               std::to_string(std::lround(c.b * 255));
    };
    // The probes fall in separate stretches: -20 is covered by red alone, -6 by red and cube, 2 by
    // all three, 20 by blue alone and -31 by nothing. The background's 0.1 x 255 = 25.5 comes out
    // as 26.
    Trace("red alone %s; the cube over red %s; blue over the cube %s; blue alone %s; background %s",
          at(-20).c_str(), at(-6).c_str(), at(2).c_str(), at(20).c_str(), at(-31).c_str());
    // Detached at the end, so the camera no longer draws into the target.
    camera->set_targetTexture(nullptr);
}

TEST_F(CoreArenaTest, ACubeUnderARendererWidgetDrawsBetweenTheSpritesOfItsPanel)
{
    // Uses the rendered form of the run, since the pixels are read back. The 320 by 240 given here
    // is separate from the 64 by 48 target being probed.
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &CubeBetweenSprites, 320, 240,
                                                &RegisterArenaScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "3 widget initialised 1, draw call queue 3001, cube queue 3001",
        "3 red alone 255 0 0; the cube over red 0 255 0; blue over the cube 0 0 255; blue alone 0 0 255; "
        "background 26 26 26",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
