// The effects' grid meshes and quad helpers in the running arena: how a
// grid is split over meshes and cached, what a cell's vertices hold, that
// a rebuild frees the meshes it replaces, and (through Mesa) the pixels
// the orthographic and the frustum quads cover.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Presentation/ImageEffects/EffectDrawHelpers.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Texture.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Color;
using NuvraEngine::Material;
using NuvraEngine::Mesh;
using NuvraEngine::Object;
using NuvraEngine::RenderTexture;

// Runs two scripts inside the game arena, one over the cached grid meshes and one over the drawn
// quads, and compares what each traced with the lines written out in its test. GridMeshes and
// Quads do the work and report through Trace; the tests check the exit code before the trace, so a
// script that failed shows its log. The mesh caches outlive a call, so GridMeshes empties them
// before it starts counting. Quads turns each drawn target into a string of letters, which the
// small helpers then summarise.
class EffectDrawHelperTest : public CoreArenaTest
{
};

// Vertices are not shared between cells, so 40000 vertices at 4 corners each print as 10000 cells.
std::string Counts(System::ArrayOf<Mesh*>* meshes, int corners)
{
    std::string text = std::to_string(meshes->GetLength()) + " meshes:";
    for (int i = 0; i < meshes->GetLength(); ++i)
        text += " " + std::to_string((*meshes)[i]->get_vertexCount() / corners);
    return text;
}

void GridMeshes(GameArena& arena)
{
    arena.StepFrames(1);
    QuadGridMeshes::Cleanup();
    System::ArrayOf<Mesh*>* small = QuadGridMeshes::GetMeshes(100, 100);
    Trace("quads 100x100: %s, flags %d", Counts(small, 4).c_str(),
          static_cast<int>((*small)[0]->get_hideFlags()));
    Trace("again the same array: %d", QuadGridMeshes::GetMeshes(100, 100) == small);
    Mesh* replaced = (*small)[0];
    System::ArrayOf<Mesh*>* wide = QuadGridMeshes::GetMeshes(200, 100);
    Trace("quads 200x100: %s, the replaced mesh alive %d", Counts(wide, 4).c_str(), Object::op_Implicit(replaced));

    // 12000 quads are more than the 10833 one mesh takes, so this array has the second mesh that
    // is destroyed below.
    System::ArrayOf<Mesh*>* tall = QuadGridMeshes::GetMeshes(100, 120);
    Mesh* first = (*tall)[0];
    // The cache goes by the number of cells, not by the two sides: 100 x 120 and 120 x 100 are
    // both 12000.
    Trace("120x100 after 100x120 rebuilds nothing: %d %d", QuadGridMeshes::GetMeshes(120, 100) == tall,
          (*tall)[0] == first);
    Object::DestroyImmediate((*tall)[1]);
    // Asked before GetMeshes, which rebuilds and would hide that one dead mesh is enough to make
    // the whole set count as absent.
    const bool hasAfterDestroy = QuadGridMeshes::HasMeshes();
    const bool rebuilt = QuadGridMeshes::GetMeshes(120, 100) != tall;
    Trace("one destroyed elsewhere: has meshes %d, rebuilt %d, alive %d, the survivor freed %d", hasAfterDestroy,
          rebuilt, QuadGridMeshes::HasMeshes(), !Object::op_Implicit(first));

    // Cells 0 and 5 of a 4 x 2 grid: their four vertices, indices and coordinates.
    Mesh* grid = QuadGridMeshes::BuildMesh(8, 0, 4, 2);
    System::ArrayOf<NuvraEngine::Vector3>* positions = grid->get_vertices();
    System::ArrayOf<NuvraEngine::Vector2>* uv = grid->get_uv();
    System::ArrayOf<NuvraEngine::Vector2>* uv2 = grid->get_uv2();
    System::ArrayOf<int32_t>* indices = grid->get_triangles();
    // Cell 5 of the 4 wide grid is column 1, row 1, so its second coordinate is (1/4, 1/2) and its
    // position that doubled less one, (-0.5, 0). Its vertices start at 4 * 5 = 20 and its indices
    // at 6 * 5 = 30.
    for (int cell : {0, 5})
    {
        std::string corners;
        for (int v = 4 * cell; v < 4 * cell + 4; ++v)
            corners += " (" + std::to_string(static_cast<int>((*uv)[v].x)) + "," +
                       std::to_string(static_cast<int>((*uv)[v].y)) + ")";
        std::string cellIndices;
        for (int t = 6 * cell; t < 6 * cell + 6; ++t)
            cellIndices += " " + std::to_string((*indices)[t]);
        // A cell's vertices are not spread out into a square: the first and last hold the same
        // point, and the corner coordinates (0,0) to (1,1) tell them apart. The trace compares
        // those two positions.
        const NuvraEngine::Vector3 p = (*positions)[4 * cell + 3];
        const NuvraEngine::Vector2 q = (*uv2)[4 * cell + 2];
        Trace("cell %d: position (%g, %g, %g), second (%g, %g), corners%s, indices%s, same position %d", cell,
              p.x, p.y, p.z, q.x, q.y, corners.c_str(), cellIndices.c_str(),
              (*positions)[4 * cell] == p);
    }
    Object::DestroyImmediate(grid);

    TriangleGridMeshes::Cleanup();
    System::ArrayOf<Mesh*>* triangles = TriangleGridMeshes::GetMeshes(200, 200);
    Trace("triangles 200x200: %s, indices %d", Counts(triangles, 3).c_str(),
          (*triangles)[1]->get_triangles()->GetLength());
    QuadGridMeshes::Cleanup();
    TriangleGridMeshes::Cleanup();
    Trace("after cleanup: %d %d, a held mesh alive %d", QuadGridMeshes::HasMeshes(), TriangleGridMeshes::HasMeshes(),
          Object::op_Implicit((*triangles)[0]));
}

TEST_F(EffectDrawHelperTest, GridMeshesSplitCacheAndFreeWhatARebuildReplaces)
{
    const ArenaRun run = Run(&GridMeshes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Trace) << ::testing::PrintToString(run.m_Log);
    // A mesh stops at 64998 indices in both grids: 10833 quads of 6 or 21666 triangles of 3. So
    // 20000 quads split into 10833 and 9167, and 40000 triangles into 21666 and 18334, the latter
    // with 18334 * 3 = 55002 indices.
    const std::vector<std::string> expected = {
        "1 quads 100x100: 1 meshes: 10000, flags 52",
        "1 again the same array: 1",
        "1 quads 200x100: 2 meshes: 10833 9167, the replaced mesh alive 0",
        "1 120x100 after 100x120 rebuilds nothing: 1 1",
        "1 one destroyed elsewhere: has meshes 0, rebuilt 1, alive 1, the survivor freed 1",
        "1 cell 0: position (-1, -1, 1), second (0, 0), corners (0,0) (1,0) (0,1) (1,1), indices 0 1 2 1 2 3, same "
        "position 1",
        "1 cell 5: position (-0.5, 0, 1), second (0.25, 0.5), corners (0,0) (1,0) (0,1) (1,1), indices 20 21 22 21 "
        "22 23, same position 1",
        "1 triangles 200x200: 2 meshes: 21666 18334, indices 55002",
        "1 after cleanup: 0 0, a held mesh alive 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// A 2 x 2 point-filtered texture, one colour a quadrant.
NuvraEngine::Texture2D* Quadrants()
{
    NuvraEngine::Texture2D* texture = NuvraEngine::Texture2D::New(2, 2);
    // Row y = 0 holds red and green, row y = 1 blue and white. No quadrant is black, so any pixel
    // the texture reaches can be told from the cleared target.
    texture->SetPixel(0, 0, Color(1.0f, 0.0f, 0.0f, 1.0f));
    texture->SetPixel(1, 0, Color(0.0f, 1.0f, 0.0f, 1.0f));
    texture->SetPixel(0, 1, Color(0.0f, 0.0f, 1.0f, 1.0f));
    texture->SetPixel(1, 1, Color(1.0f, 1.0f, 1.0f, 1.0f));
    // Blended colours along the seams would fail QuadrantsOf, which wants each quadrant to be one
    // letter throughout.
    texture->set_filterMode(0); // point
    texture->Apply();
    return texture;
}

// Both sides divide by 4, so the halves (64, 48) and the quarters (32, 24) that the quads are
// measured against fall on whole pixels.
constexpr int kWidth = 128, kHeight = 96;

// The target's pixels as one letter each: r, g, b, w, or . for black.
std::string Letters(RenderTexture* target)
{
    RenderTexture::set_active(target);
    NuvraEngine::Texture2D* copy = NuvraEngine::Texture2D::New(kWidth, kHeight);
    copy->ReadPixels(NuvraEngine::Rect(0.0f, 0.0f, kWidth, kHeight), 0, 0);
    System::ArrayOf<Color>* pixels = copy->GetPixels();
    std::string letters;
    for (int i = 0; i < kWidth * kHeight; ++i)
    {
        const Color c = (*pixels)[i];
        // One bit a channel, red 1, green 2, blue 4: white gives 7, while a mix of two such as
        // yellow, 3, comes out as '?'.
        const int bits = (c.r > 0.5f ? 1 : 0) | (c.g > 0.5f ? 2 : 0) | (c.b > 0.5f ? 4 : 0);
        letters += bits == 0 ? '.' : bits == 1 ? 'r' : bits == 2 ? 'g' : bits == 4 ? 'b' : bits == 7 ? 'w' : '?';
    }
    Object::DestroyImmediate(copy);
    return letters;
}

// The clear acts on the active target, so the new one is made active first and stays so. The
// caller has to release it.
RenderTexture* Cleared()
{
    RenderTexture* target = RenderTexture::GetTemporary(kWidth, kHeight, 0);
    RenderTexture::set_active(target);
    NuvraEngine::GL::Clear(false, true, Color(0.0f, 0.0f, 0.0f, 0.0f));
    return target;
}

// The four quadrants of `letters` each one letter: "rg/bw" top row first, or "mixed".
std::string QuadrantsOf(const std::string& letters)
{
    std::string out;
    for (int top : {1, 0})
        for (int right : {0, 1})
        {
            // Each quadrant is compared with its own first pixel. For top = 1 the rows run from 48
            // to 95, and one differing pixel settles the answer.
            const char first = letters[(top * kHeight / 2) * kWidth + right * kWidth / 2];
            for (int y = top * kHeight / 2; y < (top + 1) * kHeight / 2; ++y)
                for (int x = right * kWidth / 2; x < (right + 1) * kWidth / 2; ++x)
                    if (letters[y * kWidth + x] != first)
                        return "mixed";
            out += first;
        }
    return out.substr(0, 2) + "/" + out.substr(2);
}

void Quads(GameArena& arena)
{
    arena.StepFrames(1);
    Material* material = Material::New(NuvraEngine::Shader::Find(NewString("Hidden/BlitCopy")));
    NuvraEngine::Texture2D* texture = Quadrants();

    RenderTexture* ortho = Cleared();
    EffectDrawHelper::DrawQuad(0.0f, 1.0f, 0.0f, 1.0f, texture, ortho, material);
    const std::string whole = Letters(ortho);
    Trace("ortho quad over the target: %s", QuadrantsOf(whole).c_str());

    RenderTexture* middle = Cleared();
    EffectDrawHelper::DrawQuad(0.25f, 0.75f, 0.25f, 0.75f, texture, middle, material);
    const std::string inner = Letters(middle);
    int outside = 0, inside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            // The rectangle from 0.25 to 0.75 is x 32 to 95 and y 24 to 71, 64 * 48 = 3072 pixels.
            // Lit pixels are counted on both sides of its edge, so a quad too small and a quad too
            // large both show.
            const bool in = x >= kWidth / 4 && x < 3 * kWidth / 4 && y >= kHeight / 4 && y < 3 * kHeight / 4;
            (in ? inside : outside) += inner[y * kWidth + x] != '.' ? 1 : 0;
        }
    Trace("ortho quad over the middle: %d of %d inside lit, %d outside", inside, kWidth * kHeight / 4, outside);

    // At any distance the frustum quad covers exactly what the whole ortho quad does.
    NuvraEngine::GameObject* object = NuvraEngine::GameObject::New(NewString("Helper Camera"));
    NuvraEngine::Camera* camera = object->AddComponent<NuvraEngine::Camera>();
    camera->set_enabled(false);
    camera->set_fieldOfView(50.0f);
    // Filling a 50 degree view takes a half height of distance * tan(25 degrees), about 0.47 at 1
    // and 3.5 at 7.5, so a quad of fixed size could not pass both.
    for (float distance : {1.0f, 7.5f})
    {
        RenderTexture* frustum = Cleared();
        EffectDrawHelper::DrawFrustumQuad(distance, texture, frustum, material, camera);
        const std::string letters = Letters(frustum);
        int differ = 0;
        for (size_t i = 0; i < letters.size(); ++i)
            differ += letters[i] != whole[i] ? 1 : 0;
        Trace("frustum quad at %g: %s, %d pixels differ from the ortho quad", distance, QuadrantsOf(letters).c_str(),
              differ);
        RenderTexture::ReleaseTemporary(frustum);
    }
    RenderTexture::set_active(nullptr);
    RenderTexture::ReleaseTemporary(ortho);
    RenderTexture::ReleaseTemporary(middle);
}

TEST_F(EffectDrawHelperTest, QuadsCoverTheirRectangleAndTheFrustumQuadFillsTheView)
{
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &Quads, 320, 240);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Trace) << ::testing::PrintToString(run.m_Log);
    // Reading rg first means the texture's y = 0 row lands in target rows 48 to 95.
    const std::vector<std::string> expected = {
        "1 ortho quad over the target: rg/bw",
        "1 ortho quad over the middle: 3072 of 3072 inside lit, 0 outside",
        "1 frustum quad at 1: rg/bw, 0 pixels differ from the ortho quad",
        "1 frustum quad at 7.5: rg/bw, 0 pixels differ from the ortho quad",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
