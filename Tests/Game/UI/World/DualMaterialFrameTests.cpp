// The main camera's dual-material effect on the real device: a frame of one
// colour passed through it with the first switch, then with both, read back
// and compared with the tint materials' arithmetic on the CPU (the frame
// times the tint, mixed towards its grey by the tint's alpha).

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/GameNames.h"
#include "Game/UI/World/DualMaterialEffect.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Color;
using NuvraEngine::GameObject;
using NuvraEngine::Material;
using NuvraEngine::RenderTexture;

// Runs the camera's effect on a rendering device and compares its pixels with a CPU calculation.
// The test starts an arena run that executes Passes, which drives the effect by hand and writes
// its findings as two trace lines; the test body then checks those lines as text. CentreOf brings
// a pixel back from a render target, Tinted gives the expected colour, and Near decides whether
// the two agree.
class DualMaterialFrameTest : public GameContentArenaTest<DualMaterialFrameTest>
{
public:
    static constexpr const char* kBundleName = "dual-material-frames";
};

constexpr int kSize = 8;
// The channels differ so that both a wrong grey mix and a swapped channel would show.
const Color kScene(0.8f, 0.4f, 0.2f, 1.0f);

// The centre pixel of the target.
Color CentreOf(RenderTexture* target)
{
    // ReadPixels reads from the active render target, so the target is made active for the copy
    // and the earlier one is put back afterwards.
    RenderTexture* previous = RenderTexture::get_active();
    RenderTexture::set_active(target);
    NuvraEngine::Texture2D* copy = NuvraEngine::Texture2D::New(kSize, kSize);
    copy->ReadPixels(NuvraEngine::Rect(0.0f, 0.0f, kSize, kSize), 0, 0);
    RenderTexture::set_active(previous);
    // The index is row 4 times 8 plus column 4, which is 36. The colour is copied out by value
    // before the texture is destroyed.
    const Color pixel = (*copy->GetPixels())[(kSize / 2) * kSize + kSize / 2];
    NuvraEngine::Object::DestroyImmediate(copy);
    return pixel;
}

// The tint shader's arithmetic.
Color Tinted(Color scene, Color tint)
{
    // For the scene colour 0.8, 0.4, 0.2 the grey is 0.2392 + 0.2348 + 0.0228 = 0.4968.
    const float grey = scene.r * 0.299f + scene.g * 0.587f + scene.b * 0.114f;
    // A tint alpha of 0 keeps the channel and 1 replaces it with grey; at 0.5 a red of 0.8 becomes
    // 0.6484. The tint's own colour is multiplied in after this mix.
    const auto mix = [&](float channel) { return channel + (grey - channel) * tint.a; };
    return Color(mix(scene.r) * tint.r, mix(scene.g) * tint.g, mix(scene.b) * tint.b, 1.0f);
}

std::string Text(Color c)
{
    // Channels are shown on a 0 to 255 scale, so 0.8, 0.4, 0.2 prints as "204 102 51".
    char text[48];
    std::snprintf(text, sizeof text, "%.0f %.0f %.0f", static_cast<double>(c.r * 255.0f),
                  static_cast<double>(c.g * 255.0f), static_cast<double>(c.b * 255.0f));
    return text;
}

bool Near(Color a, Color b)
{
    // The tolerance admits a difference of two 8-bit steps per channel but not three, leaving room
    // for rounding in the render targets. Alpha is not compared.
    return std::fabs(a.r - b.r) < 2.5f / 255.0f && std::fabs(a.g - b.g) < 2.5f / 255.0f &&
           std::fabs(a.b - b.b) < 2.5f / 255.0f;
}

void Passes(GameArena& arena)
{
    arena.StepFrames(1);
    GameObject* cameraObject = GameObject::Find(NewString(Names::kCameraObject));
    DualMaterialEffect* shipped = cameraObject->GetComponent<DualMaterialEffect>();
    arena.Expect(NuvraEngine::Object::op_Implicit(shipped) && NuvraEngine::Object::op_Implicit(shipped->firstMaterial) &&
                     NuvraEngine::Object::op_Implicit(shipped->secondMaterial),
                 "the main camera carries the dual-material effect with its two materials");
    // Returning here skips both traces, so the test's count of two trace lines cannot be met
    // either.
    if (!NuvraEngine::Object::op_Implicit(shipped))
        return;
    Trace("shipped: enabled %d, first %d, second %d", shipped->get_enabled(), shipped->firstOn, shipped->secondOn);

    // A frame of one colour as the source.
    NuvraEngine::Texture2D* plain = NuvraEngine::Texture2D::New(kSize, kSize);
    System::ArrayOf<Color>* pixels = Nuvra::Vorpex::NewArray<Color>(kSize * kSize);
    for (int i = 0; i < kSize * kSize; ++i)
        (*pixels)[i] = kScene;
    plain->SetPixels(pixels);
    // Apply uploads the pixels set on the CPU; without it the blit would not draw them.
    plain->Apply();
    RenderTexture* source = RenderTexture::New(kSize, kSize, 0);
    NuvraEngine::Graphics::Blit(plain, source);
    RenderTexture* destination = RenderTexture::New(kSize, kSize, 0);
    // The reference starts from what the source holds on the device.
    const Color scene = CentreOf(source);

    // The expected colours use the tints the materials really carry, so changing a tint in the
    // content needs no new numbers here.
    const Color firstTint = shipped->firstMaterial->GetColor(NewString("_Color"));
    const Color secondTint = shipped->secondMaterial->GetColor(NewString("_Color"));
    shipped->SetFirst(true);
    // The effect is called directly, so the result does not depend on the camera rendering a
    // frame.
    shipped->OnRenderImage(source, destination);
    const Color first = CentreOf(destination);
    // The first switch stays on, which makes this the case with both. The same destination is
    // drawn again from the untouched source.
    shipped->SetSecond(true);
    shipped->OnRenderImage(source, destination);
    const Color both = CentreOf(destination);
    shipped->SetFirst(false);
    shipped->SetSecond(false);
    // The "both" result is compared with the second tint applied to the source colour, not to the
    // first pass's output, so stacked tints would not match. The check against the first tint
    // tells the two materials apart. Truth values print as 1 or 0.
    Trace("first only: %s, as its tint %d; both: %s, as the second's tint %d, not the first's %d; enabled after both off "
          "%d",
          Text(first).c_str(), Near(first, Tinted(scene, firstTint)), Text(both).c_str(),
          Near(both, Tinted(scene, secondTint)), Near(both, Tinted(scene, firstTint)), shipped->get_enabled());
}

TEST_F(DualMaterialFrameTest, BothSwitchesOnShowTheSecondMaterialsOutputReadBackFromTheDevice)
{
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &Passes, 64, 48);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The count is asserted before the lines are indexed, and a failure prints the run's log.
    ASSERT_EQ(run.m_Trace.size(), 2u) << ::testing::PrintToString(run.m_Log);
    // The effect starts disabled with both switches off; the leading 1 is not part of the format
    // string given to Trace.
    EXPECT_EQ(run.m_Trace[0], "1 shipped: enabled 0, first 0, second 0");
    // Matching fragments leaves the printed colours free to vary while the comparison results stay
    // fixed.
    EXPECT_NE(run.m_Trace[1].find("as its tint 1; both:"), std::string::npos) << run.m_Trace[1];
    EXPECT_NE(run.m_Trace[1].find("as the second's tint 1, not the first's 0; enabled after both off 0"),
              std::string::npos)
        << run.m_Trace[1];
}
} // namespace
} // namespace Game::Testing
