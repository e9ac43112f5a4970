// The presentation behaviours together in one rendered arena run, twice:
// a player model glowing through its full, flash and short modes and
// fading, a pulsing blob over a walking enemy, a prop lagging behind a
// moving camera rig, a backdrop panned by the pointer held at a corner,
// and a beam stretched to its target. The trace (glow level and mode,
// blob scale, prop position, backdrop angles, every ten frames) is the
// same on both runs; a frame taken while the glow fades shows the body in
// the glow colour at the traced level and the beam over its whole length.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/Presentation/FollowBehaviours.h"
#include "Game/Combat/Presentation/PulsingFollower.h"
#include "Game/Enemies/Presentation/MaterialPresentation.h"
#include "Game/Enemies/Presentation/PlayerGlowController.h"
#include "Tests/Support/PngFileReading.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Player/InputManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Platform/Screen.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace Game::Testing::PresentationArenaRender
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// The glow colour, and where the body and the beam stand.
const NuvraEngine::Color kGlow(1.0f, 0.5f, 0.0f, 1.0f);
const Vector3 kBodyAt(-3.0f, 0.0f, 0.0f);
const Vector3 kBeamAt(2.0f, 0.0f, -3.0f);
const Vector3 kBeamTargetAt(2.0f, 0.0f, 1.0f);
// The beam's far end, which only a stretched beam covers (the block is
// one unit long).
const Vector3 kBeamEnd(2.0f, 0.0f, -4.6f);

// The block prefab's colour and the arena camera's clear colour, as bytes.
constexpr int kBlock[3] = {51, 102, 230};
constexpr int kClear[3] = {92, 28, 46};

std::string s_FramePath;

struct Cast
{
    PlayerGlowController* m_Glow;
    GameObject* m_Modes[3];
    NuvraEngine::Transform* m_Blob;
    GameObject* m_Enemy;
    GameObject* m_Rig;
    GameObject* m_Prop;
    GameObject* m_Backdrop;
};
Cast* s_Cast = nullptr;

GameObject* Block(GameObject* prefab, const char* name, Vector3 at, Vector3 scale)
{
    GameObject* made = Object::Instantiate<GameObject>(prefab);
    made->set_name(NewString(name));
    made->get_transform()->set_position(at);
    made->get_transform()->set_localScale(scale);
    return made;
}

GameObject* Empty(const char* name, Vector3 at, GameObject* parent = nullptr)
{
    GameObject* object = GameObject::New(NewString(name));
    if (parent != nullptr)
        object->get_transform()->set_parent(parent->get_transform());
    object->get_transform()->set_position(at);
    return object;
}

float Signed(float degrees)
{
    const float signedDegrees = degrees > 180.0f ? degrees - 360.0f : degrees;
    return std::round(signedDegrees * 100.0f) / 100.0f + 0.0f;
}

void TraceState(const Cast& cast)
{
    std::string modes;
    for (int i = 0; i < 3; ++i)
        modes += cast.m_Modes[i]->get_activeSelf() ? std::to_string(i) : "-";
    const Vector3 prop = cast.m_Prop->get_transform()->get_position();
    const Vector3 pan = cast.m_Backdrop->get_transform()->get_localEulerAngles();
    Trace("glow %.3f mode %s, blob %.3f, prop (%.2f, %.2f), backdrop pitch %.2f yaw %.2f", cast.m_Glow->level,
          modes.c_str(), Object::op_Implicit(cast.m_Blob) ? cast.m_Blob->get_localScale().x : -1.0f, prop.x, prop.z,
          Signed(pan.x), Signed(pan.y));
}

void Probe(NuvraEngine::Camera* view, const char* kind, Vector3 at)
{
    const Vector3 screen = view->WorldToScreenPoint(at);
    Trace("probe %s %.1f %.1f", kind, screen.x, screen.y);
}

void PresentsTogether(GameArena& arena)
{
    FakeServices fakes;
    NuvraEngine::Random::set_seed(1234);
    static Cast cast;
    s_Cast = &cast;
    NuvraEngine::Camera* view = NuvraEngine::Camera::get_main();
    arena.Expect(Object::op_Implicit(view), "the arena has a main camera");
    GameObject* prefab = NuvraEngine::Resources::Load<GameObject>(NewString("Presentation/Block"));
    arena.Expect(Object::op_Implicit(prefab), "the block prefab loads");
    if (!Object::op_Implicit(view) || !Object::op_Implicit(prefab))
        return;
    view->set_orthographic(true);
    view->set_orthographicSize(6.0f);
    view->get_transform()->set_position(Vector3(0.0f, 20.0f, 0.0f));
    view->get_transform()->LookAt(Vector3::get_zero(), Vector3(0.0f, 0.0f, 1.0f));

    // The player model: a body whose renderer glows, three mode objects.
    GameObject* model = Empty("Model", kBodyAt);
    cast.m_Glow = model->AddComponent<PlayerGlowController>();
    GameObject* body = Block(prefab, "Body", kBodyAt, Vector3(2.0f, 1.0f, 2.0f));
    body->get_transform()->set_parent(model->get_transform());
    for (int i = 0; i < 3; ++i)
        cast.m_Modes[i] = Empty(("Mode" + std::to_string(i)).c_str(), kBodyAt, model);
    cast.m_Glow->modeObject0 = cast.m_Modes[0];
    cast.m_Glow->modeObject1 = cast.m_Modes[1];
    cast.m_Glow->modeObject2 = cast.m_Modes[2];
    cast.m_Glow->glowRenderers = Nuvra::Vorpex::New<System::Collections::Generic::List<NuvraEngine::Renderer*>>();
    cast.m_Glow->glowRenderers->Add(body->GetComponent<NuvraEngine::Renderer>());
    cast.m_Glow->colourProperty = NewString("_Color");
    cast.m_Glow->glowColour = kGlow;
    NuvraEngine::Material* shared = body->GetComponent<NuvraEngine::Renderer>()->get_sharedMaterial();
    cast.m_Glow->materialMode0 = shared;
    cast.m_Glow->materialMode1 = shared;
    cast.m_Glow->materialMode2 = shared;

    // The beam from its own position to a target four units on.
    GameObject* beam = Block(prefab, "Beam", kBeamAt, Vector3::get_one());
    beam->AddComponent<StretchToTarget>()->target = Empty("Beam Target", kBeamTargetAt)->get_transform();

    // A blob over an enemy that walks east.
    cast.m_Enemy = Empty("Enemy", Vector3(-2.0f, 0.0f, 4.0f));
    GameObject* blobObject = Block(prefab, "Blob", Vector3(-2.0f, 0.0f, 4.0f), Vector3::get_one());
    blobObject->get_transform()->set_parent(cast.m_Enemy->get_transform());
    PulsingFollower* blob = blobObject->AddComponent<PulsingFollower>();
    blob->minScale = 0.5f;
    blob->maxScale = 1.2f;
    blob->scaleFactor = 1.0f;
    blob->height = 1.0f;
    blob->growSpeed = 1.0f;
    cast.m_Blob = blobObject->get_transform();

    // The camera rig moving west with a lagged prop under it, and the
    // backdrop with the pointer at the top right corner.
    cast.m_Rig = Empty("Camera Rig", Vector3(4.0f, 0.0f, 4.0f));
    cast.m_Prop = Block(prefab, "Prop", Vector3(5.0f, 0.0f, 4.0f), Vector3(0.5f, 0.5f, 0.5f));
    cast.m_Prop->get_transform()->set_parent(cast.m_Rig->get_transform());
    cast.m_Prop->AddComponent<LaggedFollow>();
    // A small backdrop below the view's lower left, clear of the beam.
    cast.m_Backdrop = Block(prefab, "Backdrop", Vector3(-5.0f, -5.0f, -4.0f), Vector3(2.0f, 0.1f, 2.0f));
    cast.m_Backdrop->AddComponent<PanWithPointer>();
    Nuvra::GetInputManager().SetMousePosition(static_cast<float>(NuvraEngine::Screen::get_width()),
                                              static_cast<float>(NuvraEngine::Screen::get_height()));
    arena.StepFrames(1);

    for (int frame = 1; frame <= 150; ++frame)
    {
        // The model's calls as the player's modes change them.
        if (frame == 10)
            cast.m_Glow->ShowFull();
        if (frame == 40)
            cast.m_Glow->Flash(false);
        if (frame == 110)
            cast.m_Glow->FlashShort();
        if (frame == 130)
            cast.m_Glow->FadeOut();
        const Vector3 enemy = cast.m_Enemy->get_transform()->get_position();
        cast.m_Enemy->get_transform()->set_position(enemy + Vector3(0.05f, 0.0f, 0.0f));
        const Vector3 rig = cast.m_Rig->get_transform()->get_position();
        cast.m_Rig->get_transform()->set_position(rig - Vector3(0.04f, 0.0f, 0.0f));
        if (frame == 133)
        {
            // Three frames into the fade: the colour is being written.
            arena.CaptureFrame(s_FramePath);
            TraceState(cast);
            Probe(view, "body", kBodyAt);
            Probe(view, "beam", kBeamEnd);
            Probe(view, "past", kBeamEnd - Vector3(0.0f, 0.0f, 0.8f));
            continue;
        }
        arena.StepFrames(1);
        if (frame % 10 == 0)
            TraceState(cast);
    }
}

class PresentationArenaRenderTest : public CoreArenaTest
{
};

struct ProbeLine
{
    std::string m_Kind;
    int m_X = 0;
    int m_Y = 0;
};

std::vector<ProbeLine> Probes(const std::vector<std::string>& trace)
{
    std::vector<ProbeLine> probes;
    for (const std::string& line : trace)
    {
        std::istringstream in(line);
        std::string frame;
        std::string word;
        in >> frame >> word;
        if (word != "probe")
            continue;
        ProbeLine probe;
        float x = 0.0f;
        float y = 0.0f;
        in >> probe.m_Kind >> x >> y;
        probe.m_X = static_cast<int>(std::lround(x));
        probe.m_Y = static_cast<int>(std::lround(y));
        probes.push_back(probe);
    }
    return probes;
}

// The glow level of the traced frame before the probes.
float CapturedLevel(const std::vector<std::string>& trace)
{
    for (size_t i = 0; i + 1 < trace.size(); ++i)
        if (trace[i + 1].find("probe body") != std::string::npos)
        {
            const size_t at = trace[i].find("glow ");
            return at == std::string::npos ? -1.0f : std::stof(trace[i].substr(at + 5));
        }
    return -1.0f;
}

TEST_F(PresentationArenaRenderTest, TheGlowTheBlobThePropTheBackdropAndTheBeamPlayTheSameOnEveryRun)
{
    std::vector<ArenaRun> runs;
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < 2; ++i)
    {
        s_FramePath = std::string(NUVRA_GAME_TEST_ROOT) + "/PresentationArena" + std::to_string(i) + ".png";
        std::remove(s_FramePath.c_str());
        runs.push_back(GameArena::RunRendered(s_Bundle->GetPath(), &PresentsTogether, kWidth, kHeight));
        ASSERT_EQ(runs.back().m_ExitCode, 0) << ::testing::PrintToString(runs.back().m_Log);
        EXPECT_EQ(ErrorsAfterStartUp(runs.back()), std::vector<std::string>{});
        Nuvra::Testing::DecodedPNG png;
        ASSERT_TRUE(Nuvra::Testing::DecodePNGFile(s_FramePath, png)) << s_FramePath;
        ASSERT_EQ(png.m_Width, kWidth);
        ASSERT_EQ(png.m_Height, kHeight);
        frames.push_back(png.m_Pixels);
    }
    EXPECT_EQ(runs[0].m_Trace, runs[1].m_Trace);
    EXPECT_TRUE(frames[0] == frames[1]) << "the two runs drew different frames";

    // Full from frame 10 (mode 2), the flash from 40 (mode 1), the short
    // flash from 110 (mode 0) and the fade from 130 at 4 a second; the blob
    // pulses between its scales; the prop trails the rig westward by a
    // steady lag; the backdrop settles at 3 degrees up and 5 across.
    const std::vector<std::string> expected = {
        "11 glow 0.800 mode --2, blob 0.927, prop (4.77, 4.00), backdrop pitch -1.85 yaw 3.08",
        "21 glow 0.800 mode --2, blob 1.086, prop (4.39, 4.00), backdrop pitch -2.52 yaw 4.20",
        "31 glow 0.800 mode --2, blob 0.981, prop (4.00, 4.00), backdrop pitch -2.80 yaw 4.66",
        "41 glow 0.800 mode -1-, blob 0.839, prop (3.60, 4.00), backdrop pitch -2.92 yaw 4.86",
        "51 glow 0.800 mode -1-, blob 0.953, prop (3.20, 4.00), backdrop pitch -2.96 yaw 4.94",
        "61 glow 0.800 mode -1-, blob 0.906, prop (2.80, 4.00), backdrop pitch -2.99 yaw 4.98",
        "71 glow 0.800 mode -1-, blob 0.652, prop (2.40, 4.00), backdrop pitch -2.99 yaw 4.99",
        "81 glow 0.800 mode -1-, blob 0.638, prop (2.00, 4.00), backdrop pitch -3.00 yaw 5.00",
        "91 glow 0.800 mode -1-, blob 0.958, prop (1.60, 4.00), backdrop pitch -3.00 yaw 5.00",
        "101 glow 0.800 mode -1-, blob 0.585, prop (1.20, 4.00), backdrop pitch -3.00 yaw 5.00",
        "111 glow 0.800 mode 0--, blob 0.578, prop (0.80, 4.00), backdrop pitch -3.00 yaw 5.00",
        "121 glow 0.800 mode 0--, blob 0.792, prop (0.40, 4.00), backdrop pitch -3.00 yaw 5.00",
        "131 glow 0.733 mode 0--, blob 0.819, prop (0.00, 4.00), backdrop pitch -3.00 yaw 5.00",
        "134 glow 0.533 mode 0--, blob 0.752, prop (-0.12, 4.00), backdrop pitch -3.00 yaw 5.00",
        "134 probe body 100.0 120.0",
        "134 probe beam 200.0 28.0",
        "134 probe past 200.0 12.0",
        "141 glow 0.200 mode 0--, blob 0.635, prop (-0.40, 4.00), backdrop pitch -3.00 yaw 5.00",
        "151 glow 0.200 mode 0--, blob 0.479, prop (-0.80, 4.00), backdrop pitch -3.00 yaw 5.00",
    };
    EXPECT_EQ(runs[0].m_Trace, expected) << ::testing::PrintToString(runs[0].m_Trace);

    // The body shows the glow colour at the captured level, the beam's far
    // end the block's colour and the point past it the clear colour.
    s_FramePath = std::string(NUVRA_GAME_TEST_ROOT) + "/PresentationArena0.png";
    Nuvra::Testing::DecodedPNG png;
    ASSERT_TRUE(Nuvra::Testing::DecodePNGFile(s_FramePath, png));
    const float level = CapturedLevel(runs[0].m_Trace);
    ASSERT_GT(level, 0.2f);
    const int glow[3] = {static_cast<int>(std::lround(255.0f * kGlow.r * level)),
                         static_cast<int>(std::lround(255.0f * kGlow.g * level)),
                         static_cast<int>(std::lround(255.0f * kGlow.b * level))};
    const std::vector<ProbeLine> probes = Probes(runs[0].m_Trace);
    ASSERT_EQ(probes.size(), 3u);
    for (const ProbeLine& probe : probes)
    {
        ASSERT_TRUE(probe.m_X >= 0 && probe.m_X < kWidth && probe.m_Y >= 0 && probe.m_Y < kHeight) << probe.m_Kind;
        const uint8_t* pixel = png.At(probe.m_X, probe.m_Y);
        const int* colour = probe.m_Kind == "body" ? glow : probe.m_Kind == "beam" ? kBlock : kClear;
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_LE(std::abs(pixel[channel] - colour[channel]), 3)
                << probe.m_Kind << " at " << probe.m_X << " " << probe.m_Y << ": channel " << channel << " is "
                << static_cast<int>(pixel[channel]);
    }
}
} // namespace
} // namespace Game::Testing::PresentationArenaRender
