// bench_game_ui: the event camera's UI3D hit test under one pointer over 500
// widget colliders stacked in one panel (the physics query, the toolkit's
// candidate filter and depth, the stable sort and the visibility walk),
// against a plain loop over the same 500 boxes doing the ray-box test and
// keeping the greatest depth, both timed in the same arena child process.
//
//   build/default/bench/game/bench_game_ui [repeats]

#include "Game/UI/Toolkit/UICamera.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Tests/Support/Game/ArenaScripts.h"
#include "Tests/Support/Game/GameArena.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Screen.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using Game::Testing::GameArena;
using Nuvra::Vorpex::NewString;
using NuvraEngine::Vector3;

constexpr int kWidgets = 500;
// Shared by the widgets, the camera's culling mask and the physics query's mask, so all three
// agree on the same colliders; the mask is 1 << 5 = 32.
constexpr int kLayer = 5;
int s_Repeats = 200;

struct PlainBox
{
    float min[3];
    float max[3];
    int depth;
};

// The slab test of a ray against an axis-aligned box.
bool RayHitsBox(const float origin[3], const float direction[3], const PlainBox& box)
{
    // The ray's stretch inside the box, narrowed axis by axis. From z = -10 along +z, a box from
    // -0.0025 to 0.0025 gives 9.9975 to 10.0025.
    float near = -1e30f, far = 1e30f;
    for (int axis = 0; axis < 3; ++axis)
    {
        // A ray parallel to this pair of faces never crosses them, and dividing by zero would
        // upset the comparisons. It can hit only if it starts between them, edges included.
        if (direction[axis] == 0.0f)
        {
            if (origin[axis] < box.min[axis] || origin[axis] > box.max[axis])
                return false;
            continue;
        }
        float t0 = (box.min[axis] - origin[axis]) / direction[axis];
        float t1 = (box.max[axis] - origin[axis]) / direction[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far)
            return false;
    }
    // A box wholly behind the origin has a negative far and misses; an origin inside the box still
    // hits.
    return far >= 0.0f;
}

// Sorts the caller's vector in place and takes the sample a quarter of the way up, index 50 of
// 200, so a few slow outliers do not move the result. The vector must not be empty.
double LowerQuartile(std::vector<double>& samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 4];
}

void HitTests(GameArena& arena)
{
    NuvraEngine::GameObject* camera = NuvraEngine::GameObject::New(NewString("UI Camera"));
    camera->get_transform()->set_position(Vector3(0.0f, 0.0f, -10.0f));
    auto* engineCamera = camera->AddComponent<NuvraEngine::Camera>();
    engineCamera->set_orthographic(true);
    // Half the screen height makes one world unit one pixel, and the screen centre looks straight
    // down the z axis through the whole stack.
    engineCamera->set_orthographicSize(NuvraEngine::Screen::get_height() * 0.5f);
    engineCamera->set_cullingMask(1 << kLayer);
    camera->AddComponent<Game::UICamera>();
    NuvraEngine::GameObject* panel = NuvraEngine::GameObject::New(NewString("Panel"));
    panel->AddComponent<Kite::ToolkitPanel>();
    std::vector<PlainBox> boxes;
    for (int i = 0; i < kWidgets; ++i)
    {
        NuvraEngine::GameObject* go = NuvraEngine::GameObject::New(NewString("Widget"));
        go->set_layer(kLayer);
        go->get_transform()->set_parent(panel->get_transform());
        // Slabs 0.005 thick at steps of 0.01 leave a gap between neighbours: widget 1 spans 0.0075
        // to 0.0125, widget 2 starts at 0.0175.
        const float z = static_cast<float>(i) * 0.01f;
        go->get_transform()->set_position(Vector3(0.0f, 0.0f, z));
        go->AddComponent<NuvraEngine::BoxCollider>()->set_size(Vector3(100.0f, 100.0f, 0.005f));
        // Depths out of physics order, so the sort has work to do.
        const int depth = (i * 7919) % 1000;
        // Depths would repeat only after 1,000 widgets, because 7919 and 1000 share no factor. The
        // 500 here (0, 919, 838 and so on) all differ, so the greatest one is unique.
        go->AddComponent<Kite::ToolkitWidget>()->set_Depth(depth);
        // The same box as the collider, as half sizes around its centre; change the two together.
        boxes.push_back({{-50.0f, -50.0f, z - 0.0025f}, {50.0f, 50.0f, z + 0.0025f}, depth});
    }
    arena.StepFrames(2);
    const NuvraEngine::Vector2 centre(NuvraEngine::Screen::get_width() * 0.5f,
                                      NuvraEngine::Screen::get_height() * 0.5f);
    arena.Expect(Game::UICamera::Raycast(centre), "the pointer hits the stack");
    const NuvraEngine::Ray ray = engineCamera->ScreenPointToRay(Vector3(centre.x, centre.y, 0.0f));
    const float origin[3] = {ray.m_Origin.x, ray.m_Origin.y, ray.m_Origin.z};
    const float direction[3] = {ray.m_Direction.x, ray.m_Direction.y, ray.m_Direction.z};

    std::vector<double> camera_ns, plain_ns, physics_ns;
    int best = -1;
    for (int repeat = 0; repeat < s_Repeats; ++repeat)
    {
        auto start = std::chrono::steady_clock::now();
        Game::UICamera::Raycast(centre);
        camera_ns.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
        // The physics query alone, the share no filter or sort can shorten.
        start = std::chrono::steady_clock::now();
        System::ArrayOf<NuvraEngine::RaycastHit>* hits = NuvraEngine::Physics::RaycastAll(ray, 1000.0f, 1 << kLayer);
        asm volatile("" : : "g"(hits) : "memory");
        physics_ns.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
        start = std::chrono::steady_clock::now();
        // Lower than any widget depth, as those start at 0, so the first hit replaces it.
        best = -1;
        for (const PlainBox& box : boxes)
            if (RayHitsBox(origin, direction, box) && box.depth > best)
                best = box.depth;
        asm volatile("" : : "g"(&best) : "memory");
        plain_ns.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    }
    // Compares the answers of the last repeat: hitObject is what the camera's raycast left behind.
    arena.Expect(best == Kite::KiteTools::CalculateRaycastDepth(Game::UICamera::hitObject),
                 "both find the same greatest depth");
    char line[128];
    // main reads this line back with sscanf, so the words, their order and the three numbers must
    // match there.
    std::snprintf(line, sizeof line, "camera %.1f plain %.1f physics %.1f", LowerQuartile(camera_ns),
                  LowerQuartile(plain_ns), LowerQuartile(physics_ns));
    Game::Testing::GetGameTrace().Record(line);
}
} // namespace

int main(int argc, char** argv)
{
    // Text that is no number becomes 0 and is raised to 4, as are negative counts.
    if (argc > 1)
        s_Repeats = std::max(4, std::atoi(argv[1]));
    Game::Testing::ArenaBundle bundle(NUVRA_GAME_TEST_CONTENT, "bench-ui");
    if (!bundle.IsBuilt())
    {
        std::fprintf(stderr, "the data writer could not build the arena content\n");
        return 1;
    }
    const Game::Testing::ArenaRun run =
        GameArena::Run(bundle.GetPath(), &HitTests, &Game::Testing::RegisterArenaScripts);
    for (const std::string& line : run.m_Trace)
    {
        double camera = 0.0, plain = 0.0, physics = 0.0;
        // Searched for rather than expected at the start, so text before it in the trace entry
        // does no harm.
        const size_t at = line.find("camera ");
        if (run.m_ExitCode == 0 && at != std::string::npos &&
            std::sscanf(line.c_str() + at, "camera %lf plain %lf physics %lf", &camera, &plain, &physics) == 3)
        {
            std::printf("UI3D hit test, %d widgets: %.0f ns; plain ray-box loop: %.0f ns; ratio %.2f "
                        "(the physics query alone: %.0f ns)\n",
                        kWidgets, camera, plain, plain > 0.0 ? camera / plain : 0.0, physics);
            return 0;
        }
    }
    // Reached when the run exits nonzero or no trace line parses, so a run without timings is
    // reported as a failure.
    std::fprintf(stderr, "arena run failed (exit %d)\n", run.m_ExitCode);
    for (const std::string& entry : run.m_Log)
        std::fprintf(stderr, "  %s\n", entry.c_str());
    return 1;
}
