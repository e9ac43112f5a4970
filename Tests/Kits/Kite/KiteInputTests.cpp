// Keyboard and controller input through a fake event system: key
// navigation between buttons, key bindings, and the text input over a
// test label.

#include "Tests/Kits/Kite/KiteTestFixture.h"

#include "Kits/Kite/Controls/ToolkitKeyBinding.h"
#include "Kits/Kite/Controls/ToolkitKeyNavigation.h"
#include "Kits/Kite/Controls/ToolkitTextInput.h"
#include "Kits/Kite/KiteTools.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/TypeMapping.h"
#include "Tests/Support/FakeKiteEventSystem.h"

namespace Nuvra::KiteTests
{
namespace
{
using ::Kite::EventDelegate;
using ::Kite::NavigationConstraint;
using ::Kite::ToolkitKeyNavigation;
using ::Kite::ToolkitTextInput;
using ::KiteTests::QuadWidget;
using ::KiteTests::TestLabel;
using NuvraEngine::KeyCode;
using NuvraEngine::Vector3;

// File scope because the submit callback is a plain function with no fixture to write to. SetUp
// empties the list, so a submission from one test isn't counted in the next.
std::vector<std::string> s_Submitted;
// Takes the text from ToolkitTextInput::current, not from its argument, so it gives a result only
// while an input is running its submit delegates.
void SeeSubmit(System::Object*)
{
    s_Submitted.push_back(Vorpex::StringToUtf8(ToolkitTextInput::current->get_value()).c_str());
}

// Shared base for the input tests: a fake event system that the tests steer by hand and one panel
// that holds the widgets. Keys are sent straight to an object or placed in the fake's key sets, so
// no device or frame loop is involved.
class KiteInputTest : public KiteTest
{
protected:
    void SetUp() override
    {
        KiteTest::SetUp();
        s_Submitted.clear();
        m_Panel = MakeObject("Panel");
        Add<::Kite::ToolkitPanel>(m_Panel);
    }

    // A button-sized widget with a navigation at (x, y).
    ToolkitKeyNavigation* MakeNavigation(const char* name, float x, float y)
    {
        // At 40 by 20 the buttons stay clear of each other at the spacings used here. One at x
        // -100 ends at -80, while one at x 0 starts at -20.
        QuadWidget* quad = AddQuad(m_Panel, name, 0, 40, 20);
        quad->get_transform()->set_localPosition(Vector3(x, y, 0.0f));
        return Add<ToolkitKeyNavigation>(quad->get_gameObject());
    }
    // The key code is boxed because a message carries an object as its parameter. The selection
    // isn't consulted: the key goes to the given target, so a caller has to pass the object that
    // should react.
    static void Key(NuvraEngine::GameObject* target, KeyCode code)
    {
        target->SendMessage(Vorpex::NewString("OnKey"), Vorpex::BoxValue(Vorpex::ClassOf<KeyCode>(), &code),
                            NuvraEngine::SendMessageOptions::DontRequireReceiver);
    }
    // A null object gives "none", so a missing selection shows up as a failed comparison instead
    // of a null dereference.
    static std::string Name(NuvraEngine::GameObject* object)
    {
        return object != nullptr ? Vorpex::StringToUtf8(object->get_name()).c_str() : "none";
    }

    // Constructed before SetUp runs and destroyed after TearDown. Its selection, key sets and
    // recorded messages persist within a test, so the tests that loop over cases reset what they
    // use.
    FakeKiteEventSystem m_Events;
    NuvraEngine::GameObject* m_Panel = nullptr;
};

TEST_F(KiteInputTest, ArrowKeysMoveTheSelectionBetweenNavigations)
{
    ToolkitKeyNavigation* left = MakeNavigation("Left", -100.0f, 0.0f);
    ToolkitKeyNavigation* middle = MakeNavigation("Middle", 0.0f, 0.0f);
    ToolkitKeyNavigation* right = MakeNavigation("Right", 100.0f, 0.0f);
    // Slightly off Middle's column, 10 to the right and 60 down, so the downward search has to
    // accept a neighbour that isn't exactly in line. From Left it is about 125 away against 100
    // for Middle, so Middle is also the nearest on the right.
    ToolkitKeyNavigation* below = MakeNavigation("Below", 10.0f, -60.0f);
    (void)right;
    (void)below;
    m_Events.Select(left->get_gameObject());
    Key(left->get_gameObject(), KeyCode::RightArrow);
    EXPECT_EQ(Name(m_Events.GetSelectedObject()), "Middle");
    Key(middle->get_gameObject(), KeyCode::DownArrow);
    EXPECT_EQ(Name(m_Events.GetSelectedObject()), "Below");
    // Nothing that way: the selection stays.
    Key(below->get_gameObject(), KeyCode::DownArrow);
    EXPECT_EQ(Name(m_Events.GetSelectedObject()), "Below");
}

TEST_F(KiteInputTest, ConstraintsAndExplicitNeighboursDecideTheSearch)
{
    // Middle is 100 from Left and Far is 300, so Far can win only as the explicit neighbour, not
    // by distance.
    ToolkitKeyNavigation* left = MakeNavigation("Left", -100.0f, 0.0f);
    MakeNavigation("Middle", 0.0f, 0.0f);
    ToolkitKeyNavigation* far = MakeNavigation("Far", 200.0f, 0.0f);
    struct Case
    {
        NavigationConstraint constraint;
        bool explicitFar;
        const char* selected;
    };
    const Case cases[] = {
        {NavigationConstraint::None, false, "Middle"},
        {NavigationConstraint::Vertical, false, "Left"},   // only up and down are searched
        {NavigationConstraint::Explicit, false, "Left"},   // only explicit neighbours
        {NavigationConstraint::None, true, "Far"},         // the explicit one wins over the nearest
        {NavigationConstraint::Explicit, true, "Far"},
    };
    for (const Case& c : cases)
    {
        // The cases share the same Left button, so the constraint, the explicit neighbour and the
        // selection are all set again each time. Without the null for onRight, Far would stay
        // linked in any case that followed one using it.
        left->constraint = static_cast<int32_t>(c.constraint);
        left->onRight = c.explicitFar ? far->get_gameObject() : nullptr;
        m_Events.Select(left->get_gameObject());
        Key(left->get_gameObject(), KeyCode::RightArrow);
        EXPECT_EQ(Name(m_Events.GetSelectedObject()), c.selected) << static_cast<int>(c.constraint);
    }
}

TEST_F(KiteInputTest, StartsSelectedTakesTheSelectionOnEnableAndClickGoesToItsTarget)
{
    ToolkitKeyNavigation* first = MakeNavigation("First", 0.0f, 0.0f);
    ToolkitKeyNavigation* second = MakeNavigation("Second", 0.0f, -50.0f);
    // MakeNavigation has already enabled the component with startsSelected off. Switching the
    // object off and on again runs the enable step with the flag set.
    second->get_gameObject()->SetActive(false);
    second->startsSelected = true;
    second->get_gameObject()->SetActive(true);
    EXPECT_EQ(Name(m_Events.GetSelectedObject()), "Second");
    // Not over a live selection.
    first->startsSelected = true;
    first->get_gameObject()->SetActive(false);
    first->get_gameObject()->SetActive(true);
    EXPECT_EQ(Name(m_Events.GetSelectedObject()), "Second");
    second->onClick = first->get_gameObject();
    second->get_gameObject()->SendMessage(Vorpex::NewString("OnClick"));
    EXPECT_EQ(Name(m_Events.GetSelectedObject()), "First");
    EXPECT_EQ(m_Events.m_Scheme, ::Kite::KiteControlScheme::Controller);
}

TEST_F(KiteInputTest, KeyBindingsPressClickAndSelectByKind)
{
    struct Case
    {
        ::Kite::KeyBindingAction action;
        ::Kite::KeyBindingModifier modifier;
        bool shiftHeld;
        // Message names in the order expected over both updates, the key going down and then
        // coming up. OnPress therefore appears twice and OnClick once, after them.
        std::vector<std::string> notified;
        bool selects;
    };
    const std::vector<Case> cases = {
        {::Kite::KeyBindingAction::PressAndClick, ::Kite::KeyBindingModifier::None, false,
         {"OnPress", "OnPress", "OnClick"}, false},
        {::Kite::KeyBindingAction::Select, ::Kite::KeyBindingModifier::None, false, {"OnSelect"}, true},
        {::Kite::KeyBindingAction::All, ::Kite::KeyBindingModifier::None, false,
         {"OnPress", "OnPress", "OnClick", "OnSelect"}, true},
        {::Kite::KeyBindingAction::All, ::Kite::KeyBindingModifier::Shift, false, {}, false},
        {::Kite::KeyBindingAction::PressAndClick, ::Kite::KeyBindingModifier::Shift, true,
         {"OnPress", "OnPress", "OnClick"}, false},
    };
    for (const Case& c : cases)
    {
        auto* binding = Add<::Kite::ToolkitKeyBinding>(MakeObject("Bound"));
        binding->keyCode = static_cast<int32_t>(KeyCode::Space);
        binding->action = static_cast<int32_t>(c.action);
        binding->modifier = static_cast<int32_t>(c.modifier);
        // The selection is dropped before the record is cleared, so nothing that this call may
        // record is counted for the case.
        m_Events.Select(nullptr);
        m_Events.m_Notified.clear();
        m_Events.m_KeysHeld.clear();
        if (c.shiftHeld)
            m_Events.m_KeysHeld.insert(static_cast<int32_t>(KeyCode::LeftShift));
        // Each direct Update call stands for one frame. The down set is emptied before the second
        // call, which then sees a release and not another press; a held Shift stays held through
        // both.
        m_Events.m_KeysDown = {static_cast<int32_t>(KeyCode::Space)};
        binding->Update();
        m_Events.m_KeysDown.clear();
        m_Events.m_KeysUp = {static_cast<int32_t>(KeyCode::Space)};
        binding->Update();
        m_Events.m_KeysUp.clear();
        EXPECT_EQ(m_Events.m_Notified, c.notified) << static_cast<int>(c.action) << "/" << static_cast<int>(c.modifier);
        EXPECT_EQ(m_Events.GetSelectedObject() == binding->get_gameObject(), c.selects);
        binding->set_enabled(false);
    }
    // Keys typed into a focused text field are not bindings.
    auto* binding = Add<::Kite::ToolkitKeyBinding>(MakeObject("Typed"));
    binding->keyCode = static_cast<int32_t>(KeyCode::Space);
    // The focus flag is set directly on the fake, so no text input is needed. The same key press
    // that notified in the cases above must now leave the record empty.
    m_Events.m_InputHasFocus = true;
    m_Events.m_Notified.clear();
    m_Events.m_KeysDown = {static_cast<int32_t>(KeyCode::Space)};
    binding->Update();
    EXPECT_TRUE(m_Events.m_Notified.empty());
}

// Adds a text field whose label is a child object. The label's text and grey colour are set before
// the input is attached, because they are what the empty, unselected field must show again later.
class KiteTextInputTest : public KiteInputTest
{
protected:
    void SetUp() override
    {
        KiteInputTest::SetUp();
        NuvraEngine::GameObject* field = MakeObject("Field", m_Panel);
        m_Label = Add<TestLabel>(MakeObject("Label", field));
        m_Label->text = Vorpex::NewString("Your name");
        m_Label->set_Color(kGrey);
        m_Input = Add<ToolkitTextInput>(field);
        m_Input->label = m_Label;
        m_Input->activeTextColor = NuvraEngine::Color::get_white();
        EventDelegate::Add(m_Input->onSubmit, &SeeSubmit, nullptr);
    }
    // The whole string arrives as one OnInput message, so the input has to handle several
    // characters per message.
    void Type(const char* text) { m_Input->get_gameObject()->SendMessage(Vorpex::NewString("OnInput"), Vorpex::NewString(text)); }
    void Press(KeyCode code) { Key(m_Input->get_gameObject(), code); }
    // What the label displays, which can differ from Value(): an empty, unselected field shows
    // "Your name" while its value is "".
    std::string Shown() const { return Vorpex::StringToUtf8(m_Label->text).c_str(); }
    std::string Value() const { return Vorpex::StringToUtf8(m_Input->get_value()).c_str(); }

    static constexpr NuvraEngine::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
    TestLabel* m_Label = nullptr;
    ToolkitTextInput* m_Input = nullptr;
};

TEST_F(KiteTextInputTest, TypingEditingAndSubmitting)
{
    // Called by hand, as this test runs no frames that would start the component.
    m_Input->Start();
    // Unselected and empty: the label's own text is the default text.
    EXPECT_EQ(Vorpex::StringToUtf8(m_Input->get_defaultText()), "Your name");
    Type("ignored");
    EXPECT_EQ(Value(), "");

    m_Events.Select(m_Input->get_gameObject());
    EXPECT_TRUE(m_Events.m_InputHasFocus);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(m_Label->get_Color(), NuvraEngine::Color::get_white());
    Type("abcdefg");
    EXPECT_EQ(m_Input->get_caretIndex(), 7);
    Press(KeyCode::Backspace);
    EXPECT_EQ(Value(), "abcdef");
    // Caret moves through the label's index queries: lines of four.
    Press(KeyCode::UpArrow);
    // Backspace left the caret at 6, the third place on the second line of four. One line up is 6
    // - 4 = 2; the left arrow then makes it 1, so the X lands after the "a".
    EXPECT_EQ(m_Input->get_caretIndex(), 2);
    Press(KeyCode::LeftArrow);
    Type("X");
    EXPECT_EQ(Value(), "aXbcdef");
    Press(static_cast<KeyCode>(279)); // End of the first line
    EXPECT_EQ(m_Input->get_caretIndex(), 4);
    // The label drew the caret at the caret's place.
    ASSERT_EQ(m_Input->caretGeometry->get_Count(), 4);
    // Index 4 is both the end of "aXbc" and the start of "def". Four advances put the drawn caret
    // at the end of the first line, not at the left edge of the second.
    EXPECT_EQ((*m_Input->caretGeometry)[0].x, 4 * TestLabel::kAdvance);
    Press(KeyCode::Return);
    EXPECT_EQ(s_Submitted, (std::vector<std::string>{"aXbcdef"}));

    // Deselected: the focus goes; emptied, the default text comes back in its colour.
    m_Events.Select(nullptr);
    EXPECT_FALSE(m_Events.m_InputHasFocus);
    m_Input->set_value(Vorpex::NewString(""));
    EXPECT_EQ(Shown(), "Your name");
    EXPECT_EQ(m_Label->get_Color(), kGrey);
}

TEST_F(KiteTextInputTest, ValidationAndLimitShapeWhatIsTyped)
{
    struct Case
    {
        ::Kite::InputValidation validation;
        // Zero means no limit, as the longer texts in those cases pass uncut; with 5, "abcdefgh"
        // keeps its first five characters.
        int32_t limit;
        const char* typed;
        const char* value;
    };
    // Integer keeps only a leading minus, so "-12-3a4" loses the second minus and the "a". Float
    // keeps the first point only. Name drops leading spaces, reduces a double space to one,
    // capitalises each word and keeps a single apostrophe, without capitalising the letter after
    // it.
    const Case cases[] = {
        {::Kite::InputValidation::None, 0, "a b\tc", "a bc"},
        {::Kite::InputValidation::Integer, 0, "-12-3a4", "-1234"},
        {::Kite::InputValidation::Float, 0, "-1.5.2x", "-1.52"},
        {::Kite::InputValidation::Alphanumeric, 0, "ab_C9!", "abC9"},
        {::Kite::InputValidation::Username, 0, "Ada_Byron1", "adabyron1"},
        {::Kite::InputValidation::Name, 0, "  ada  o'neil's", "Ada O'neils"},
        {::Kite::InputValidation::None, 5, "abcdefgh", "abcde"},
    };
    // Typing into an unselected input is ignored, so the field is selected before any case runs.
    m_Events.Select(m_Input->get_gameObject());
    for (const Case& c : cases)
    {
        m_Input->validation = static_cast<int32_t>(c.validation);
        m_Input->characterLimit = c.limit;
        // Empties what the previous case left, since typed text is added to the present value. The
        // rules are set first, so both the typed text and the later set_value pass through them.
        m_Input->set_value(Vorpex::NewString(""));
        Type(c.typed);
        EXPECT_EQ(Value(), c.value) << c.typed;
        // Values set by code go through the same rules.
        m_Input->set_value(Vorpex::NewString(c.typed));
        EXPECT_EQ(Value(), c.value) << c.typed;
    }
}
} // namespace
} // namespace Nuvra::KiteTests
