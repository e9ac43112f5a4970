// bench_game_indicators: the target indicators' per-frame update with 4
// groups of 20 tracked targets, at most 10 shown each (every group's
// countdown, its re-sort every 15th frame, and the 40 widgets' projection
// through the game camera and ring placement), against a plain loop over
// C++ arrays that projects the same points with the camera's matrix, places
// them on the same ring and partially sorts each group by distance every
// 15th frame, both timed over whole 15-frame cycles in one arena child
// process; beside them the camera's own projection of the shown points.
//
//   build/default/bench/game/bench_game_indicators [repeats]

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/GameCamera.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/UI/Indicators/TargetIndicator.h"
#include "Game/UI/Indicators/TargetIndicatorGroup.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"
#include "Tests/Support/Game/ArenaScripts.h"
#include "Tests/Support/Game/GameArena.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Platform/Screen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using Game::Testing::GameArena;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

constexpr int kGroups = 4;
constexpr int kTargetsPerGroup = 20;
constexpr int kShownPerGroup = 10;
constexpr int kCycleFrames = 15;
int s_Repeats = 200;

// The targets' places: a deterministic scatter over the floor around the
// camera's look point, most of them away from the screen centre.
Vector3 TargetPosition(int index, int cycle)
{
    const float angle = static_cast<float>(index) * 2.39996f + static_cast<float>(cycle) * 0.05f;
    const float distance = 6.0f + static_cast<float>((index * 37) % 40);
    return Vector3(std::cos(angle) * distance, 0.0f, std::sin(angle) * distance);
}

struct PlainTarget
{
    Vector3 position;
    float distance;
};

struct PlainWidget
{
    bool shown;
    float x, y, angle, iconAngle;
};

// The same settings the manager computes for the screen.
struct PlainRing
{
    float halfWidth, halfHeight, nearSquared, inverseBand;
    Vector3 cameraPosition, lookOffset;
    float width, height;
};

// One frame of the plain loop: every 15th frame each group keeps its 10
// nearest (a partial sort), then each shown point is pulled when behind
// the look point, projected with the matrix and placed on the ring.
void PlainFrame(int frame, std::vector<PlainTarget>& targets, std::vector<PlainWidget>& widgets,
                const NuvraEngine::Matrix4x4& viewProjection, const NuvraEngine::Matrix4x4& view, const PlainRing& ring)
{
    for (int group = 0; group < kGroups; ++group)
    {
        PlainTarget* first = targets.data() + group * kTargetsPerGroup;
        if (frame % kCycleFrames == 0)
        {
            for (int i = 0; i < kTargetsPerGroup; ++i)
                first[i].distance = first[i].position.get_sqrMagnitude();
            std::partial_sort(first, first + kShownPerGroup, first + kTargetsPerGroup,
                              [](const PlainTarget& a, const PlainTarget& b) { return a.distance < b.distance; });
        }
        for (int i = 0; i < kShownPerGroup; ++i)
        {
            Vector3 v = first[i].position - ring.cameraPosition - ring.lookOffset;
            if (v.x + v.z < -25.0f)
            {
                const float length = std::sqrt(v.x * v.x + v.z * v.z);
                v.x = v.x / length * 20.0f;
                v.z = v.z / length * 20.0f;
            }
            const Vector3 point = v + ring.cameraPosition + ring.lookOffset;
            const NuvraEngine::Vector4 clip =
                viewProjection * NuvraEngine::Vector4(point.x, point.y, point.z, 1.0f);
            const float depth = -view.MultiplyPoint3x4(point).z;
            const float dx = (clip.x / clip.w * 0.5f + 0.5f) * ring.width - ring.width * 0.5f;
            const float dy = (clip.y / clip.w * 0.5f + 0.5f) * ring.height - ring.height * 0.5f;
            PlainWidget& widget = widgets[group * kShownPerGroup + i];
            widget.shown = std::fabs(dx) > ring.halfWidth || std::fabs(dy) > ring.halfHeight;
            if (!widget.shown)
                continue;
            const float a = std::atan2(dy, dx) - 1.5707964f;
            const float t = std::clamp((dx * dx + dy * dy + depth * depth - ring.nearSquared) * ring.inverseBand, 0.0f, 1.0f);
            const float r = 600.0f + 100.0f * t;
            widget.x = 1024.0f - std::sin(a) * r;
            widget.y = 768.0f + std::cos(a) * r;
            widget.angle = a * 57.29578f;
            widget.iconAngle = -widget.angle;
        }
    }
}

double LowerQuartile(std::vector<double>& samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 4];
}

GameObject* Child(GameObject* parent, const char* name, bool active)
{
    GameObject* child = GameObject::New(NewString(name));
    child->get_transform()->set_parent(parent->get_transform());
    child->SetActive(active);
    return child;
}

void Indicators(GameArena& arena)
{
    GameObject* core = GameObject::New(NewString(Game::Names::kRegistryObject));
    core->AddComponent<Game::AchievementManager>();
    core->AddComponent<Game::DevConsole>()->TimeScale = 1.0f;
    // The registry spawns its players from the object the scene names; with
    // no character prefabs on the core none is made, so the groups sort
    // from the world origin as the plain loop does.
    core->AddComponent<Game::EntityRegistry>()->playerSpawnerObject = core;
    GameObject::New(NewString(Game::Names::kNamedObjectRoot));

    // The arena scene's camera, made the game camera rig.
    GameObject* cameraObject = GameObject::Find(NewString(Game::Names::kCameraObject));
    NuvraEngine::Camera* camera = cameraObject->GetComponent<NuvraEngine::Camera>();
    cameraObject->AddComponent<Game::GameCamera>()->set_enabled(false);
    cameraObject->get_transform()->set_position(Vector3(-6.1f, 18.0f, -8.9f));
    cameraObject->get_transform()->LookAt(Vector3(0.0f, 0.0f, 0.0f));

    GameObject* holder = GameObject::New(NewString("Prefabs"));
    holder->SetActive(false);
    GameObject* prefab = Child(holder, "Indicator", true);
    Game::TargetIndicator* widget = prefab->AddComponent<Game::TargetIndicator>();
    widget->framePart = Child(prefab, "Arrow", false);
    widget->iconHolder = Child(prefab, "Icons", false);
    widget->icon0 = Child(widget->iconHolder, "Icon", false);
    widget->behaviourMark = Child(prefab, "Behaviour Mark", false);
    widget->effectMark = Child(prefab, "Effect Mark", false);

    GameObject* object = GameObject::New(NewString("Target Indicators"));
    object->SetActive(false);
    Game::TargetIndicatorManager* manager = object->AddComponent<Game::TargetIndicatorManager>();
    manager->indicatorRoot = Child(object, "Indicator Root", true);
    manager->indicatorPrefab = prefab;
    for (int group = 0; group < kGroups; ++group)
    {
        Game::TargetIndicatorGroup* entry = Nuvra::Vorpex::New<Game::TargetIndicatorGroup>();
        entry->kind = group;
        entry->maximumShown = kShownPerGroup;
        entry->shownByDefault = true;
        manager->groups->Add(entry);
    }
    object->SetActive(true);
    arena.StepFrames(1);
    manager->get_gameObject()->SetActive(true);
    manager->ShowAll();

    std::vector<GameObject*> targetObjects;
    std::vector<PlainTarget> plainTargets(kGroups * kTargetsPerGroup);
    std::vector<PlainWidget> plainWidgets(kGroups * kShownPerGroup);
    for (int i = 0; i < kGroups * kTargetsPerGroup; ++i)
    {
        GameObject* target = GameObject::New(NewString("Target"));
        target->get_transform()->set_position(TargetPosition(i, 0));
        manager->AddTarget(i / kTargetsPerGroup, target);
        targetObjects.push_back(target);
    }
    arena.StepFrames(2);

    PlainRing ring;
    const float scale = static_cast<float>(NuvraEngine::Screen::get_height()) / 1536.0f;
    ring.width = static_cast<float>(NuvraEngine::Screen::get_width());
    ring.height = static_cast<float>(NuvraEngine::Screen::get_height());
    ring.halfWidth = 1024.0f * scale;
    ring.halfHeight = 768.0f * scale;
    ring.nearSquared = (896.0f * scale) * (896.0f * scale);
    ring.inverseBand = 1.0f / ((1792.0f * scale) * (1792.0f * scale) - ring.nearSquared);
    ring.cameraPosition = cameraObject->get_transform()->get_position();
    ring.lookOffset = cameraObject->get_transform()->get_forward() * 17.0f;
    const NuvraEngine::Matrix4x4 view = camera->get_worldToCameraMatrix();
    const NuvraEngine::Matrix4x4 viewProjection = camera->get_projectionMatrix() * view;

    std::vector<double> manager_ns, plain_ns, projection_ns;
    int shownWidgets = 0;
    for (int repeat = 0; repeat < s_Repeats; ++repeat)
    {
        // The targets drift between cycles, so each re-sort has work to do.
        for (int i = 0; i < kGroups * kTargetsPerGroup; ++i)
        {
            const Vector3 position = TargetPosition(i, repeat + 1);
            targetObjects[i]->get_transform()->set_position(position);
            plainTargets[i].position = position;
        }
        auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kCycleFrames; ++frame)
        {
            manager->Update();
            for (int group = 0; group < kGroups; ++group)
            {
                Game::TargetIndicatorGroup* entry = manager->GetGroup(group);
                for (int i = 0; i < entry->indicators->GetCount(); ++i)
                    (*entry->indicators)[i]->UpdatePlacement();
            }
        }
        manager_ns.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                             kCycleFrames);
        start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kCycleFrames; ++frame)
            PlainFrame(frame, plainTargets, plainWidgets, viewProjection, view, ring);
        asm volatile("" : : "g"(plainWidgets.data()) : "memory");
        plain_ns.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                           kCycleFrames);
        // The engine's projection of the 40 shown points alone: the share
        // of the update that no change to the indicators can shorten.
        start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kCycleFrames; ++frame)
        {
            for (int i = 0; i < kGroups * kShownPerGroup; ++i)
            {
                const Vector3 screen = camera->WorldToScreenPoint(plainTargets[i].position);
                asm volatile("" : : "g"(&screen) : "memory");
            }
        }
        projection_ns.push_back(
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kCycleFrames);
    }
    for (int group = 0; group < kGroups; ++group)
        shownWidgets += manager->GetGroup(group)->indicators->GetCount();
    arena.Expect(shownWidgets == kGroups * kShownPerGroup, "every group shows its 10 nearest");
    char line[128];
    std::snprintf(line, sizeof line, "manager %.1f plain %.1f projection %.1f", LowerQuartile(manager_ns),
                  LowerQuartile(plain_ns), LowerQuartile(projection_ns));
    Game::Testing::GetGameTrace().Record(line);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        s_Repeats = std::max(4, std::atoi(argv[1]));
    Game::Testing::ArenaBundle bundle(NUVRA_GAME_TEST_CONTENT, "bench-indicators");
    if (!bundle.IsBuilt())
    {
        std::fprintf(stderr, "the data writer could not build the arena content\n");
        return 1;
    }
    const Game::Testing::ArenaRun run =
        GameArena::Run(bundle.GetPath(), &Indicators, &Game::Testing::RegisterArenaScripts);
    for (const std::string& line : run.m_Trace)
    {
        double manager = 0.0, plain = 0.0, projection = 0.0;
        const size_t at = line.find("manager ");
        if (run.m_ExitCode == 0 && at != std::string::npos &&
            std::sscanf(line.c_str() + at, "manager %lf plain %lf projection %lf", &manager, &plain, &projection) == 3)
        {
            std::printf("target indicators, %d groups of %d targets (%d shown each): %.0f ns per frame; "
                        "plain projection and partial sort: %.0f ns; ratio %.2f (the camera's projection of the "
                        "shown points alone: %.0f ns)\n",
                        kGroups, kTargetsPerGroup, kShownPerGroup, manager, plain,
                        plain > 0.0 ? manager / plain : 0.0, projection);
            return 0;
        }
    }
    std::fprintf(stderr, "arena run failed (exit %d)\n", run.m_ExitCode);
    for (const std::string& entry : run.m_Log)
        std::fprintf(stderr, "  %s\n", entry.c_str());
    return 1;
}
