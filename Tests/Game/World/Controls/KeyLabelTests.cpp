// Key labels: a key name written in words, the space bar's fixed text and
// the two main mouse buttons either named like any key or, for a
// mouse-aware label, shown as a mouse sprite with the text cleared.

#include "Tests/Game/UI/Manager/UiManagerFixture.h"

#include "Game/UI/Panels/Bindings/KeyCapture.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/Controls/KeyLabel.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Platform/Vorpex/ManagedString.h"

#include <string>

namespace Nuvra::KiteTests
{
namespace
{
using Game::KeyCapture;
using Game::KeyLabel;

std::string Text(System::String* text)
{
    return text != nullptr ? Vorpex::StringToUtf8(text).c_str() : "<null>";
}

TEST(KeyLabelWordsTest, ASeparatorGoesOnlyBetweenALowerAndAnUpperCaseLetter)
{
    const std::pair<const char*, const char*> cases[] = {
        {"LeftShift", "Left Shift"}, {"F12", "F12"},     {"Alpha1", "Alpha1"},
        {"UpArrow", "Up Arrow"},     {"JoystickButton", "Joystick Button"},
        {"ABC", "ABC"},              {"", ""},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(Text(KeyLabel::SplitWords(Vorpex::NewString(name))), expected) << name;
}

class KeyLabelTest : public UiManagerTest
{
protected:
    void SetUp() override
    {
        UiManagerTest::SetUp();
        m_Saved = KeyCapture::current;
        KeyCapture::current = Vorpex::New<KeyCapture::Bindings>();
        KeyCapture::current->Set(Vorpex::NewString("Fire"), Game::KeyBindingPair::New(0));
        NuvraEngine::GameObject* object = MakeObject("Key");
        m_Sprite = Add<Kite::KiteSprite>(object);
        m_Label = Add<Game::UILabel>(MakeObject("Key Text", object));
        m_Key = Add<KeyLabel>(object);
        m_Key->Start();
    }
    void TearDown() override
    {
        KeyCapture::current = m_Saved;
        UiManagerTest::TearDown();
    }
    void Bind(int32_t code) { KeyCapture::current->GetValueAt(0)->primary = code; }

    KeyCapture::Bindings* m_Saved = nullptr;
    Kite::KiteSprite* m_Sprite = nullptr;
    Game::UILabel* m_Label = nullptr;
    KeyLabel* m_Key = nullptr;
};

TEST_F(KeyLabelTest, MouseButtonsAreNamedUnlessTheLabelIsMouseAware)
{
    Bind(KeyLabel::kMouseRight);
    m_Key->Update();
    EXPECT_EQ(Text(m_Label->get_text()), "Mouse1");

    m_Key->mouseAware = true;
    m_Key->Update();
    EXPECT_EQ(Text(m_Label->get_text()), "");
    EXPECT_EQ(Text(m_Sprite->get_SpriteName()), KeyLabel::kMouseRightSprite);
    Bind(KeyLabel::kMouseLeft);
    m_Key->Update();
    EXPECT_EQ(Text(m_Sprite->get_SpriteName()), KeyLabel::kMouseLeftSprite);

    // Any other key: its name, and the neutral mouse sprite.
    Bind(304);
    m_Key->Update();
    EXPECT_EQ(Text(m_Label->get_text()), "Left Shift");
    EXPECT_EQ(Text(m_Sprite->get_SpriteName()), KeyLabel::kMouseOtherSprite);
}

TEST_F(KeyLabelTest, TheSpaceBarShowsItsFixedTextAndARebindingShowsAtOnce)
{
    Bind(KeyLabel::kSpaceKey);
    m_Key->Update();
    EXPECT_EQ(Text(m_Label->get_text()), KeyLabel::kSpaceText);
    Bind(49);
    m_Key->Update();
    EXPECT_EQ(Text(m_Label->get_text()), "Alpha1");
    // An entry the table lacks names no key rather than failing.
    m_Key->keyIndex = 5;
    m_Key->Update();
    EXPECT_EQ(Text(m_Label->get_text()), KeyCapture::KeyName(0));
}
} // namespace
} // namespace Nuvra::KiteTests
