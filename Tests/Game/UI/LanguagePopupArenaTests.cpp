// The main menu's language popup in the game's main scene, drawn: opened
// through the options' bindings, its drop-down lists the table's three languages,
// each name in its own language's font at that language's size; the frame
// is left as a PNG beside the test output.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/UI/Toolkit/UILabel.h"
#include "Game/UI/Toolkit/UIPopupList.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/KiteList.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Text/Font.h"

#include <cstdio>
#include <utility>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

class LanguagePopupTest : public GameContentArenaTest<LanguagePopupTest>
{
public:
    static constexpr const char* kBundleName = "language-popup-main";
};

std::string s_FramePath;

void Feed(GameArena& arena, const std::string& line)
{
    for (const Nuvra::ReplayEvent& event : Nuvra::ParseReplayText(line).m_Events)
        arena.Feed(event);
}

// Return on the title, then the main menu's options and their language
// item opened as their bindings open them.
void OpenTheLanguages(GameArena& arena)
{
    arena.StepFrames(20);
    Feed(arena, R"({"frame": 0, "event": "key", "key": "return", "down": true})");
    arena.StepFrames(2);
    Feed(arena, R"({"frame": 0, "event": "key", "key": "return", "down": false})");
    arena.StepFrames(38);
    GameObject* options = GameObject::Find(NewString("Options Button"));
    arena.Expect(options != nullptr, "the main menu shows its options button");
    if (options == nullptr)
        return;
    options->GetComponent<Kite::KiteButton>()->OnClick();
    arena.StepFrames(40);
    auto* shown = NuvraEngine::Object::FindObjectsOfType<UIPopupList>();
    for (int32_t i = 0; shown != nullptr && i < shown->GetLength(); ++i)
        (*shown)[i]->Open();
    arena.StepFrames(40);
    Kite::KiteList<UILabel*>* labels = nullptr;
    auto* lists = NuvraEngine::Object::FindObjectsOfType<UIPopupList>();
    for (int32_t i = 0; lists != nullptr && i < lists->GetLength(); ++i)
        if ((*lists)[i]->get_IsOpen())
            labels = (*lists)[i]->get_ItemLabels();
    arena.Expect(labels != nullptr, "the language drop-down is open");
    if (labels == nullptr)
        return;
    for (int32_t i = 0; i < labels->get_Count(); ++i)
    {
        UILabel* label = (*labels)[i];
        NuvraEngine::Font* font = label->GetDynamicFont();
        Trace("%s in %s at %d", Utf8(label->get_text()).c_str(),
              font != nullptr ? Utf8(font->get_name()).c_str() : "no font", label->get_fontSize());
    }
    arena.CaptureFrame(s_FramePath);
}

TEST_F(LanguagePopupTest, TheDropDownShowsEachLanguageInItsOwnFont)
{
    s_FramePath = std::string(NUVRA_GAME_TEST_ROOT) + "/LanguagePopupFrame.png";
    std::remove(s_FramePath.c_str());
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &OpenTheLanguages, 1334, 750);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    // The list's size 22 by the table's factors: French 1, German 0.9 (19.8 to 20).
    const std::vector<std::string> expected = {
        "140 English in DejaVu Sans at 22",
        "140 Français in DejaVu Serif at 22",
        "140 Deutsch in DejaVu Sans Mono at 20",
    };
    EXPECT_EQ(run.m_Trace, expected);
    FILE* frame = std::fopen(s_FramePath.c_str(), "rb");
    EXPECT_NE(frame, nullptr) << s_FramePath;
    if (frame != nullptr)
        std::fclose(frame);
}
} // namespace
} // namespace Game::Testing
