// The layout tree on its own: options, groups measured and placed along
// both axes (margins collapsing, spacing, spacers, stretch, the share
// between minimum and maximum, rounding), scroll-area groups and
// word-wrapping entries.

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUILayout.h"
#include "ScriptingAPI/GUI/GUILayoutScrollContainer.h"
#include "ScriptingAPI/GUI/GUILayoutUtility.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace Nuvra::IMGUITests
{
namespace
{
using NuvraEngine::GUILayout;
using NuvraEngine::GUILayoutContainer;
using NuvraEngine::GUILayoutHint;
using NuvraEngine::GUILayoutHints;
using NuvraEngine::GUILayoutItem;
using NuvraEngine::GUILayoutScrollContainer;
using NuvraEngine::GUILayoutUtility;
using NuvraEngine::GUILayoutWrapItem;
using ManagedStyle = NuvraEngine::GUIStyle;
using ManagedContent = NuvraEngine::GUIContent;
using ScriptingTests::CatchManaged;

// Builds small layout trees by hand and compares the limits, margins and rectangles they arrive at
// with worked numbers. The passes run in a fixed order: CalcWidth gathers limits from the entries
// upwards, SetHorizontal hands a width back down, and CalcHeight and SetVertical then do the same
// for the other axis; a test that only looks at widths stops after the first two. The helpers
// supply styles without stretch, rows, spacers and scrollbars of known size, so an expected number
// depends only on what its case sets up. Option values travel as boxed objects, which is why the
// boxing functions come first.
System::Object* BoxInt(int32_t value) { return Vorpex::BoxValue(Vorpex::ClassOf<int32_t>(), &value); }
System::Object* BoxFloat(float value) { return Vorpex::BoxValue(Vorpex::ClassOf<float>(), &value); }

// A style that keeps its size: no stretch, the given horizontal margins.
ManagedStyle* Fixed(int32_t marginLeft = 0, int32_t marginRight = 0)
{
    ManagedStyle* style = Vorpex::New<ManagedStyle>();
    // A new style stretches across. Left on, the entry would take part in sharing out surplus
    // width and the expected sizes would no longer follow from its limits alone.
    style->set_stretchWidth(false);
    style->get_margin()->set_left(marginLeft);
    style->get_margin()->set_right(marginRight);
    return style;
}

GUILayoutContainer* Row()
{
    GUILayoutContainer* row = Vorpex::New<GUILayoutContainer>();
    // Has to be cleared: the tests that want a column use a new group as it comes.
    row->isVertical = false;
    return row;
}

GUILayoutItem* Spacer(float width)
{
    // Minimum and maximum are equal, so the spacer keeps its width when a row shares out room. It
    // has no height and so adds nothing across the row.
    return GUILayoutItem::New(width, width, 0.0f, 0.0f, GUILayoutUtility::get_spacerStyle());
}

// Runs the four passes in the order they depend on each other. Heights come after the width is
// settled because they can follow from it: text wraps to the width it was given, and a scroll area
// adds room for its horizontal bar only once the content has proved too wide.
void LayOut(GUILayoutContainer* group, float width, float height)
{
    group->CalcWidth();
    group->SetHorizontal(0.0f, width);
    group->CalcHeight();
    group->SetVertical(0.0f, height);
}

// Neighbouring margins collapse to the larger one. With right margin 4 beside left margin 6 the
// gap is 6, so the row needs 50 + 6 + 30 = 86 and the second entry starts at 56. Spacing of 2
// comes on top of the gap (88 and 58). A spacer of 10 between the entries does not make the margin
// count twice: 50 + 6 + 10 + 30 = 96, with the second entry at 66.
TEST(GUILayoutGroup, NeighboursShareTheLargerMarginWithSpacingAndAcrossSpacers)
{
    const struct
    {
        int32_t m_Spacing;
        float m_Spacer; // 0: none between the entries
        float m_Min;
        float m_SecondX;
    } cases[] = {{0, 0.0f, 86.0f, 56.0f}, {2, 0.0f, 88.0f, 58.0f}, {0, 10.0f, 96.0f, 66.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE("spacing " + std::to_string(c.m_Spacing) + " spacer " + std::to_string(c.m_Spacer));
        GUILayoutContainer* row = Row();
        row->ApplyOptions(GUILayout::Options({GUILayoutHint::New(GUILayoutHint::Spacing, BoxInt(c.m_Spacing))}));
        GUILayoutItem* first = GUILayoutItem::New(50.0f, 50.0f, 10.0f, 10.0f, Fixed(4, 4));
        GUILayoutItem* second = GUILayoutItem::New(30.0f, 30.0f, 10.0f, 10.0f, Fixed(6, 6));
        row->Add(first);
        // Zero stands for no spacer at all, so the plain cases put the two entries directly next
        // to each other.
        if (c.m_Spacer != 0.0f)
            row->Add(Spacer(c.m_Spacer));
        row->Add(second);
        row->CalcWidth();
        EXPECT_EQ(row->minWidth, c.m_Min);
        // Without a look of its own the row passes the outer margins on.
        EXPECT_EQ(row->get_margin()->get_left(), 4);
        EXPECT_EQ(row->get_margin()->get_right(), 6);
        // Handing the row exactly its minimum leaves no surplus, so the positions show nothing but
        // widths, gaps and spacers.
        row->SetHorizontal(0.0f, row->minWidth);
        // The first entry starts at the row's edge although its left margin is 4: that margin was
        // passed on to the row and is not spent inside it as well.
        EXPECT_EQ(first->rect.get_x(), 0.0f);
        EXPECT_EQ(second->rect.get_x(), c.m_SecondX);
        EXPECT_EQ(second->rect.get_width(), 30.0f);
    }
}

// Two ways of sharing out width. Above the minimum, entries that stretch split the surplus by
// weight; where none stretches, each entry moves the same fraction of the way from its minimum to
// its maximum.
TEST(GUILayoutGroup, SurplusGoesByStretchWeightAndTheShareLiesBetweenMinimumAndMaximum)
{
    // A fixed 100 stretching with weight 1 beside a flexible space of 10000.
    GUILayoutContainer* row = Row();
    GUILayoutItem* fixed = GUILayoutItem::New(100.0f, 100.0f, 0.0f, 0.0f, ManagedStyle::get_none(),
                                              GUILayout::Options({GUILayout::ExpandWidth(true)}));
    // Kind 6 is the stretch weight across, the same kind that ExpandWidth produces. The huge
    // weight lets the space swallow nearly all the surplus: of 1000 - 100 = 900 the fixed entry is
    // due 900 / 10001, about 0.09, which rounding removes.
    GUILayoutItem* space = GUILayoutItem::New(0.0f, 0.0f, 0.0f, 0.0f, GUILayoutUtility::get_spacerStyle(),
                                              GUILayout::Options({GUILayoutHint::New(6, BoxInt(10000))}));
    row->Add(fixed);
    row->Add(space);
    row->CalcWidth();
    row->SetHorizontal(0.0f, 1000.0f);
    EXPECT_EQ(fixed->rect.get_width(), 100.0f); // Round(100 + 900 / 10001)
    EXPECT_EQ(space->rect.get_x(), 100.0f);
    EXPECT_EQ(space->rect.get_width(), 900.0f);

    // Halfway between the summed minimum (50) and maximum (250).
    GUILayoutContainer* half = Row();
    GUILayoutItem* a = GUILayoutItem::New(0.0f, 100.0f, 0.0f, 0.0f, Fixed());
    GUILayoutItem* b = GUILayoutItem::New(50.0f, 150.0f, 0.0f, 0.0f, Fixed());
    half->Add(a);
    half->Add(b);
    half->CalcWidth();
    // The fraction is (150 - 50) / (250 - 50) = 0.5. The first entry gets 0 + 0.5 * 100 = 50, the
    // second 50 + 0.5 * 100 = 100, and together they fill the 150 exactly.
    half->SetHorizontal(0.0f, 150.0f);
    EXPECT_EQ(a->rect.get_width(), 50.0f);
    EXPECT_EQ(b->rect.get_x(), 50.0f);
    EXPECT_EQ(b->rect.get_width(), 100.0f);
}

TEST(GUILayoutGroup, PositionsAndLengthsAlongARowRoundHalvesToEven)
{
    const struct
    {
        float m_First;
        float m_SecondX;
    } cases[] = {{2.5f, 2.0f}, {3.5f, 4.0f}, {2.4f, 2.0f}, {2.6f, 3.0f}};
    for (const auto& c : cases)
    {
        GUILayoutContainer* row = Row();
        GUILayoutItem* first = GUILayoutItem::New(c.m_First, c.m_First, 0.0f, 0.0f, Fixed());
        GUILayoutItem* second = GUILayoutItem::New(10.0f, 10.0f, 0.0f, 0.0f, Fixed());
        row->Add(first);
        row->Add(second);
        row->CalcWidth();
        row->SetHorizontal(0.0f, row->minWidth);
        // One expected value serves for both checks: the first entry's width and the second
        // entry's start round alike, so the two rectangles touch without a gap or an overlap.
        EXPECT_EQ(first->rect.get_width(), c.m_SecondX) << c.m_First;
        EXPECT_EQ(second->rect.get_x(), c.m_SecondX) << c.m_First;
    }
}

// Options are applied one after another, and a later limit drags the opposite one along.
// Width(100) sets both limits to 100 and stops the stretch; MinWidth(150) then lifts the maximum
// to 150 too. In the second case the maximum of 40 pulls the minimum of 60 down. A minimum alone
// leaves the style's stretch weight of 1 as it was, and an option of kind 9 changes nothing.
TEST(GUILayoutOptions, LimitsAndWeightsFollowTheOptionsInOrder)
{
    const struct
    {
        const char* m_Name;
        std::initializer_list<GUILayoutHint*> m_Options;
        float m_Min;
        float m_Max;
        int32_t m_Stretch;
    } cases[] = {
        {"fixed 100 then minimum 150", {GUILayout::Width(100.0f), GUILayout::MinWidth(150.0f)}, 150.0f, 150.0f, 0},
        {"minimum 60 then maximum 40",
         {GUILayout::MinWidth(60.0f), GUILayoutHint::New(GUILayoutHint::MaxWidth, BoxFloat(40.0f))},
         40.0f,
         40.0f,
         0},
        {"minimum alone raises the maximum", {GUILayout::MinWidth(60.0f)}, 60.0f, 60.0f, 1},
        {"expand off", {GUILayout::ExpandWidth(false)}, 0.0f, 0.0f, 0},
        {"reserved kind", {GUILayoutHint::New(9, BoxFloat(70.0f))}, 0.0f, 0.0f, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // A new style stretches horizontally.
        GUILayoutItem* item =
            GUILayoutItem::New(0.0f, 0.0f, 0.0f, 0.0f, Vorpex::New<ManagedStyle>(), GUILayout::Options(c.m_Options));
        EXPECT_EQ(item->minWidth, c.m_Min);
        EXPECT_EQ(item->maxWidth, c.m_Max);
        EXPECT_EQ(item->stretchWidth, c.m_Stretch);
    }
    GUILayoutHint* off = GUILayout::ExpandWidth(false);
    // Turning expansion off is not the absence of an option: it is a stretch option with the
    // weight 0, which overrides the style's own stretch.
    EXPECT_EQ(off->kind, 6);
    EXPECT_EQ(off->IntValue(), 0);

    // Values are unboxed as exactly the type the kind calls for. An int is not converted to a
    // float or the reverse, so a wrong type raises a cast error, while a missing value or a
    // missing option raises a null reference error.
    const struct
    {
        const char* m_Name;
        GUILayoutHint* m_Option;
        const char* m_Raised;
    } errors[] = {
        {"a width as an int", GUILayoutHint::New(GUILayoutHint::FixedWidth, BoxInt(100)), "InvalidCastException"},
        {"a weight as a float", GUILayoutHint::New(GUILayoutHint::StretchWidth, BoxFloat(1.0f)),
         "InvalidCastException"},
        {"no value", GUILayoutHint::New(GUILayoutHint::MinHeight, nullptr), "NullReferenceException"},
        {"a null option", nullptr, "NullReferenceException"},
    };
    for (const auto& e : errors)
    {
        SCOPED_TRACE(e.m_Name);
        // The array is filled by hand so that a null option reaches ApplyOptions as an element of
        // it.
        GUILayoutHints* options = Vorpex::NewArray<GUILayoutHint*>(1);
        (*options)[0] = e.m_Option;
        GUILayoutItem* item = GUILayoutItem::New(0.0f, 0.0f, 0.0f, 0.0f, nullptr);
        EXPECT_EQ(CatchManaged([&] { item->ApplyOptions(options); }).m_ClassName, e.m_Raised);
    }
}

// Without an option the entry's margin of 5 moves out to the column and the minimum stays 50. A
// fixed height keeps the margins inside as padding: 5 + 50 + 5 = 60, and nothing is passed on. A
// fixed width still passes the margin on, but its 200 replaces the measured minimum.
TEST(GUILayoutGroup, APlainGroupPassesMarginsOnUnlessAHeightOptionMakesItPad)
{
    const struct
    {
        const char* m_Name;
        GUILayoutHint* m_Option;
        int32_t m_PassedLeft;
        float m_Min;
    } cases[] = {
        {"no option", nullptr, 5, 50.0f},
        {"fixed height", GUILayout::Height(30.0f), 0, 60.0f},
        {"fixed width", GUILayout::Width(200.0f), 5, 200.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        GUILayoutContainer* column = Vorpex::New<GUILayoutContainer>();
        if (c.m_Option != nullptr)
            column->ApplyOptions(GUILayout::Options({c.m_Option}));
        column->Add(GUILayoutItem::New(50.0f, 50.0f, 10.0f, 10.0f, Fixed(5, 5)));
        column->CalcWidth();
        EXPECT_EQ(column->get_margin()->get_left(), c.m_PassedLeft);
        EXPECT_EQ(column->minWidth, c.m_Min);
    }
}

TEST(GUILayoutGroup, AStyleOfFixedWidthAndAnEmptyGroupIgnoreWhatTheyHold)
{
    ManagedStyle* fixedStyle = Vorpex::New<ManagedStyle>();
    fixedStyle->set_fixedWidth(200.0f);
    GUILayoutContainer* column = Vorpex::New<GUILayoutContainer>();
    column->set_style(fixedStyle);
    // The entry is wider than the column on purpose. The style's fixed 200 decides both limits,
    // whatever the entries ask for.
    column->Add(GUILayoutItem::New(300.0f, 300.0f, 10.0f, 10.0f, Fixed()));
    column->CalcWidth();
    EXPECT_EQ(column->minWidth, 200.0f);
    EXPECT_EQ(column->maxWidth, 200.0f);
    EXPECT_EQ(column->stretchWidth, 0);

    ManagedStyle* padded = Vorpex::New<ManagedStyle>();
    padded->get_padding()->set_left(3);
    padded->get_padding()->set_right(4);
    padded->get_padding()->set_top(5);
    padded->get_padding()->set_bottom(6);
    GUILayoutContainer* empty = Vorpex::New<GUILayoutContainer>();
    empty->set_style(padded);
    // With nothing inside, the group's limits come from its padding alone: 3 + 4 = 7 across and 5
    // + 6 = 11 down. The widths of 100 and 120 set here do not survive CalcWidth.
    empty->ApplyOptions(GUILayout::Options({GUILayout::Width(100.0f), GUILayout::MinWidth(120.0f)}));
    LayOut(empty, 80.0f, 50.0f);
    EXPECT_EQ(empty->minWidth, 7.0f);
    EXPECT_EQ(empty->maxWidth, 7.0f);
    EXPECT_EQ(empty->minHeight, 11.0f);
    // The limits do not hold back placement: the group takes the 80 by 50 it is handed although
    // its maximum width is 7.
    EXPECT_EQ(empty->rect, NuvraEngine::Rect(0.0f, 0.0f, 80.0f, 50.0f));
}

// Scrollbars of fixed sizes: the vertical 10 wide with left margin 2, the
// horizontal 15 high with top margin 1.
GUILayoutScrollContainer* ScrollGroup()
{
    GUILayoutScrollContainer* group = Vorpex::New<GUILayoutScrollContainer>();
    group->verticalScrollbar = Vorpex::New<ManagedStyle>();
    group->verticalScrollbar->set_fixedWidth(10.0f);
    group->verticalScrollbar->get_margin()->set_left(2);
    group->horizontalScrollbar = Vorpex::New<ManagedStyle>();
    group->horizontalScrollbar->set_fixedHeight(15.0f);
    group->horizontalScrollbar->get_margin()->set_top(1);
    return group;
}

TEST(GUILayoutScrollGroup, WideContentScrollsAcrossWithinTheWidthTheAreaGets)
{
    GUILayoutScrollContainer* group = ScrollGroup();
    GUILayoutItem* content = GUILayoutItem::New(500.0f, 500.0f, 10.0f, 10.0f, Fixed());
    group->Add(content);
    group->CalcWidth();
    // An area that can scroll need not be as wide as its content, so a minimum above 32 is cut
    // down to 32.
    EXPECT_EQ(group->minWidth, 32.0f);
    group->SetHorizontal(0.0f, 200.0f);
    EXPECT_TRUE(group->needsHorizontalScrollbar);
    // Content and area part ways here: the entries are laid out over the full 500 while the area's
    // own rectangle keeps the 200 it was given.
    EXPECT_EQ(group->clientWidth, 500.0f);
    EXPECT_EQ(group->rect.get_width(), 200.0f);
    EXPECT_EQ(content->rect.get_width(), 500.0f);
    // The bar's room is added before the limit of 32 applies.
    group->CalcHeight();
    // The content's 10 plus the bar's 15 and its top margin of 1 make 26, which stays under the
    // limit. The next group measures 40 + 16 = 56 and is cut to 32.
    EXPECT_EQ(group->minHeight, 26.0f);

    GUILayoutScrollContainer* tall = ScrollGroup();
    tall->Add(GUILayoutItem::New(500.0f, 500.0f, 40.0f, 40.0f, Fixed()));
    tall->CalcWidth();
    tall->SetHorizontal(0.0f, 200.0f);
    tall->CalcHeight();
    EXPECT_EQ(tall->minHeight, 32.0f);

    GUILayoutScrollContainer* limited = ScrollGroup();
    limited->ApplyOptions(GUILayout::Options({GUILayout::MinWidth(150.0f)}));
    limited->Add(GUILayoutItem::New(500.0f, 500.0f, 10.0f, 10.0f, Fixed()));
    limited->CalcWidth();
    // A width option outranks both the content's 500 and the cut to 32. It also fixes the maximum,
    // so the area no longer stretches.
    EXPECT_EQ(limited->minWidth, 150.0f);
    EXPECT_EQ(limited->maxWidth, 150.0f);
    EXPECT_EQ(limited->stretchWidth, 0);
}

// The overflow only shows in the last pass, when the 300 high content meets a height of 100. The
// bar then takes 10 plus its left margin of 2, so the content's width has to be set a second time,
// to 200 - 12 = 188. The group's own rectangle still ends up 200 wide.
TEST(GUILayoutScrollGroup, TallContentLaysTheWidthOutAgainBesideTheVerticalBar)
{
    GUILayoutScrollContainer* group = ScrollGroup();
    // Stretches across: its width follows the room the bar leaves.
    GUILayoutItem* content = GUILayoutItem::New(50.0f, 50.0f, 300.0f, 300.0f, Vorpex::New<ManagedStyle>());
    group->Add(content);
    LayOut(group, 200.0f, 100.0f);
    EXPECT_EQ(content->rect.get_width(), 188.0f);
    EXPECT_EQ(group->clientWidth, 188.0f);
    EXPECT_EQ(group->clientHeight, 300.0f);
    EXPECT_EQ(group->rect, NuvraEngine::Rect(0.0f, 0.0f, 200.0f, 100.0f));
    // The flag stays false even though room was given up for the bar, so it does not tell whether
    // the content overflowed.
    EXPECT_FALSE(group->needsVerticalScrollbar);

    // Never narrower than the content's minimum.
    GUILayoutScrollContainer* narrow = ScrollGroup();
    GUILayoutItem* wide = GUILayoutItem::New(195.0f, 195.0f, 300.0f, 300.0f, Vorpex::New<ManagedStyle>());
    narrow->Add(wide);
    LayOut(narrow, 200.0f, 100.0f);
    // The bar would leave 188, but the entry cannot go below 195, so the wider figure wins.
    EXPECT_EQ(narrow->clientWidth, 195.0f);
}

TEST(GUILayoutWrapItem, FixedHeightsAndWidthsOutlastThePasses)
{
    // The style's own measures need a font; the text-drawing suite checks
    // them. Here: what an option fixed stays whatever the style answers.
    ManagedStyle* wrapping = Vorpex::New<ManagedStyle>();
    wrapping->set_wordWrap(true);
    ManagedContent* content = ManagedContent::New(Vorpex::NewString("several words that wrap"));
    GUILayoutWrapItem* fixedHeight =
        GUILayoutWrapItem::New(wrapping, content, GUILayout::Options({GUILayout::Height(40.0f)}));
    GUILayoutWrapItem* fixedWidth =
        GUILayoutWrapItem::New(wrapping, content, GUILayout::Options({GUILayout::Width(120.0f)}));
    for (GUILayoutWrapItem* item : {fixedHeight, fixedWidth})
    {
        item->CalcWidth();
        // The 30 handed over is far below the fixed 120, and the wrapped text would be measured
        // against it. Neither may leak into the limits that an option fixed.
        item->SetHorizontal(0.0f, 30.0f);
        item->CalcHeight();
    }
    EXPECT_EQ(fixedHeight->minHeight, 40.0f);
    EXPECT_EQ(fixedHeight->maxHeight, 40.0f);
    EXPECT_EQ(fixedWidth->minWidth, 120.0f);
    EXPECT_EQ(fixedWidth->maxWidth, 120.0f);
    // The entry keeps a copy of the content, not the caller's object.
    EXPECT_NE(fixedHeight->m_Content, content);
}
} // namespace
} // namespace Nuvra::IMGUITests
