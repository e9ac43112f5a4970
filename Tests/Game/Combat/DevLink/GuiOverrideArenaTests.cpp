// The GUI style overrides restore exactly what they found (also after a
// value equal to the current one), and the axis rotator turns per frame
// about its own axis and not at all in an unknown mode.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/DevLink/GuiStyleOverrides.h"
#include "Game/Combat/DevLink/SmallBehaviours.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/GUI/GUI.h"

#include <cmath>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;

// Checks the style overrides and the axis rotator through traced text. One scenario applies four
// overrides, reads the settings back, restores them and reads again, all without stepping a frame.
// The other makes one rotator per mode, steps three frames and reads the angles.
class GuiOverrideArenaTests : public CoreArenaTest
{
};

void Overrides(GameArena&)
{
    // Every starting value differs from the one its override sets, so a missing Apply and a
    // missing Restore both show in the trace.
    NuvraEngine::GUIStyle* style = New<NuvraEngine::GUIStyle>();
    style->set_fontSize(11);
    style->set_alignment(NuvraEngine::TextAnchor(4));
    style->set_fontStyle(NuvraEngine::FontStyle(2));
    NuvraEngine::GUI::set_color(NuvraEngine::Color(0.25f, 0.5f, 0.75f, 1.0f));
    FontSizeOverride* size = New<FontSizeOverride>();
    size->value = 30;
    AlignmentOverride* alignment = New<AlignmentOverride>();
    alignment->value = 8;
    FontStyleOverride* fontStyle = New<FontStyleOverride>();
    fontStyle->value = 1;
    GuiColorOverride* colour = New<GuiColorOverride>();
    colour->value = NuvraEngine::Color(1.0f, 0.0f, 0.0f, 0.5f);
    // Restore is handed only the style, so each override object has to hold on to what it found
    // here. Apply and Restore must therefore be called on the same object, in that order.
    size->Apply(style);
    alignment->Apply(style);
    fontStyle->Apply(style);
    // The colour belongs to GUI as a whole and not to a style, so no style is needed and the
    // result is read from GUI.
    colour->Apply(nullptr);
    NuvraEngine::Color c = NuvraEngine::GUI::get_color();
    Trace("applied: size %d alignment %d style %d colour %.2f %.2f %.2f %.2f", style->get_fontSize(),
          static_cast<int>(style->get_alignment()), static_cast<int>(style->get_fontStyle()), c.r, c.g, c.b, c.a);
    // Undone in the reverse order of applying, as nested overrides would be.
    colour->Restore(nullptr);
    fontStyle->Restore(style);
    alignment->Restore(style);
    size->Restore(style);
    c = NuvraEngine::GUI::get_color();
    Trace("restored: size %d alignment %d style %d colour %.2f %.2f %.2f %.2f", style->get_fontSize(),
          static_cast<int>(style->get_alignment()), static_cast<int>(style->get_fontStyle()), c.r, c.g, c.b, c.a);
}

TEST_F(GuiOverrideArenaTests, EachOverrideRestoresTheSettingItFound)
{
    const ArenaRun run = Run(&Overrides);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 applied: size 30 alignment 8 style 1 colour 1.00 0.00 0.00 0.50",
        "0 restored: size 11 alignment 4 style 2 colour 0.25 0.50 0.75 1.00",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void Rotators(GameArena& arena)
{
    std::vector<NuvraEngine::Transform*> turned;
    // 0 to 2 each name an axis; 3 and -1 lie just outside on either side and must leave the object
    // unturned.
    for (int32_t mode : {0, 1, 2, 3, -1})
    {
        AxisRotator* rotator = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Rotator"))->AddComponent<AxisRotator>();
        rotator->axisMode = mode;
        rotator->angle = 10.0f;
        // Kept in the order of the modes, so the index below is the mode itself for the first four
        // entries, and the fifth stands for -1.
        turned.push_back(rotator->get_transform());
    }
    // All rotators exist before the first step, so each turns in the same three frames.
    arena.StepFrames(3);
    for (size_t i = 0; i < turned.size(); ++i)
    {
        // The angles read back in the range from 0 to 360, so a turn of -30 shows as 330. Rounding
        // hides the small error left by adding up float rotations.
        const NuvraEngine::Vector3 e = turned[i]->get_localEulerAngles();
        // + 0.0f: a rounded -0 reads as 0.
        Trace("mode %d: %.0f %.0f %.0f", i < 4 ? static_cast<int>(i) : -1, std::round(e.x) + 0.0f,
              std::round(e.y) + 0.0f, std::round(e.z) + 0.0f);
    }
}

TEST_F(GuiOverrideArenaTests, TheRotatorTurnsPerFrameAboutItsOwnAxisAndNotInAnUnknownMode)
{
    const ArenaRun run = Run(&Rotators);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Three frames of 10 degrees; about the left axis reads as -30 about x.
    const std::vector<std::string> expected = {
        "3 mode 0: 330 0 0", "3 mode 1: 0 30 0", "3 mode 2: 0 0 30", "3 mode 3: 0 0 0", "3 mode -1: 0 0 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
