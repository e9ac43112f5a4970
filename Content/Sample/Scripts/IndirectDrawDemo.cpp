/*
 * A ring of points is drawn from GPU buffers, with the draw's own counts read from a buffer as
 * well. Start builds both buffers and binds the positions to the material, OnRenderObject issues
 * the draw, and OnDestroy releases the buffers. The arguments pointer doubles as the sign that
 * setup finished: while it is null, nothing is drawn.
 */
#include "Content/Sample/Scripts/IndirectDrawDemo.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/ComputeBuffer.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Platform/SystemInfo.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>
#include <cstdio>

namespace Game
{
namespace
{
constexpr const char* kPointsMaterial = "materials/proceduralpoints";
constexpr int32_t kPointsTopology = 5;
// Four floats of 4 bytes each, matching the x, y, z, w that Start writes for each point.
constexpr int32_t kFloat4Stride = 16;
constexpr int32_t kArgumentWords = 4;
// The ring's centre in clip space: in the sky above the title.
constexpr float kCentreX = 0.0f;
constexpr float kCentreY = 0.66f;
constexpr int32_t kMaxPoints = 1024;
} // namespace

void IndirectDrawDemo::Start()
{
    pointsMaterial = NuvraEngine::Resources::Load<NuvraEngine::Material>(Nuvra::Vorpex::NewString(kPointsMaterial));
    // The engine's own object test is used here instead of a plain null comparison. Returning
    // early leaves both buffers unmade, which the other methods allow for.
    if (!NuvraEngine::Object::op_Implicit(pointsMaterial))
    {
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString("IndirectDrawDemo found no points material"));
        return;
    }
    // The count is held between 1 and kMaxPoints, so 0 or -5 gives 1 and 5000 gives 1024. The
    // lower bound also keeps the angle's division from meeting zero.
    const int32_t count = pointCount < 1 ? 1 : (pointCount > kMaxPoints ? kMaxPoints : pointCount);
    System::ArrayOf<float>* ring = Nuvra::Vorpex::NewArray<float>(count * 4);
    for (int32_t i = 0; i < count; ++i)
    {
        // Dividing by count, not count - 1, keeps the last point off the first. With 4 points, i =
        // 1 gives a quarter turn, which puts the point straight above the centre at y = 0.66 +
        // radius.
        const double angle = 2.0 * 3.14159265358979323846 * i / count;
        (*ring)[i * 4 + 0] = kCentreX + radius * static_cast<float>(std::cos(angle));
        (*ring)[i * 4 + 1] = kCentreY + radius * static_cast<float>(std::sin(angle));
        (*ring)[i * 4 + 2] = 0.0f;
        (*ring)[i * 4 + 3] = 1.0f;
    }
    positions = NuvraEngine::ComputeBuffer::New(count, kFloat4Stride);
    positions->SetData(ring);
    // The first two words are the vertex and instance counts. The vertex count must not exceed the
    // points in the positions buffer, so both use the clamped count.
    System::ArrayOf<int32_t>* draw = Nuvra::Vorpex::NewArray<int32_t>(kArgumentWords);
    (*draw)[0] = count;
    (*draw)[1] = 1;
    // One element of 4 * 4 = 16 bytes holds the whole argument set.
    arguments = NuvraEngine::ComputeBuffer::New(1, kArgumentWords * 4);
    arguments->SetData(draw);
    pointsMaterial->SetBuffer(Nuvra::Vorpex::NewString("_Points"), positions);

    char line[160];
    std::snprintf(line, sizeof(line), "IndirectDrawDemo: a ring of %d points from a compute buffer (compute %s)",
                  count, NuvraEngine::SystemInfo::get_supportsComputeShaders() ? "supported" : "not supported");
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
}

void IndirectDrawDemo::OnRenderObject()
{
    if (refused || arguments == nullptr || !NuvraEngine::Object::op_Implicit(pointsMaterial))
        return;
    // Without compute the draw logs why it cannot run; asking every frame
    // would only repeat that.
    if (!NuvraEngine::SystemInfo::get_supportsComputeShaders())
    {
        // Set so that the refused draw below is asked for only once.
        refused = true;
        NuvraEngine::Graphics::DrawProceduralIndirect(kPointsTopology, arguments, 0);
        return;
    }
    // The pass must be active before the draw, since the draw call itself names no material. If
    // SetPass fails, this frame's draw is skipped.
    if (pointsMaterial->SetPass(0))
        NuvraEngine::Graphics::DrawProceduralIndirect(kPointsTopology, arguments, 0);
}

void IndirectDrawDemo::OnDestroy()
{
    // Either buffer may be null if Start gave up early.
    if (positions != nullptr)
        positions->Release();
    if (arguments != nullptr)
        arguments->Release();
    // Clearing the pointers keeps a second call from releasing twice and makes OnRenderObject
    // return at its null test.
    positions = nullptr;
    arguments = nullptr;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::IndirectDrawDemo, "Game", "IndirectDrawDemo", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(pointCount, kFieldPublic)
    VORPEX_FIELD(radius, kFieldPublic)
    VORPEX_FIELD(positions, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(arguments, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pointsMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(refused, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnRenderObject)
    VORPEX_METHOD(OnDestroy)
VORPEX_END_CLASS()
