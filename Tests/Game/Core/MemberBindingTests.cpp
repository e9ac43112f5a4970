// Member binding: the conversion table between members of different types
// (rounding halves to even, parsing text, refusing int into float), the
// failed conversion logged, both directions and the two-way change
// detection, a two-way binding of different types left alone, and the
// references' equality and shared hash.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/Support/MemberBinding.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game::Testing
{
// Members of each kind a binding reaches: fields, and a property pair.
class BindingProbe : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(BindingProbe, NuvraEngine::ScriptBehaviour)
public:
    int32_t get_Score() { return score; }
    void set_Score(int32_t value) { score = value; }

    int32_t number;
    float amount;
    System::String* label;
    // Registered as private below and bound through its accessor pair under the name "Score",
    // whereas the three public fields are bound by their field names.
    int32_t score;
};
} // namespace Game::Testing

// Bindings find members by the names registered here, so a member that a test refers to by text
// must have its entry in this list.
VORPEX_BEGIN_CLASS(Game::Testing::BindingProbe, "Game", "BindingProbe", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(number, kFieldPublic)
    VORPEX_FIELD(amount, kFieldPublic)
    VORPEX_FIELD(label, kFieldPublic)
    VORPEX_FIELD(score, kFieldPrivate)
    VORPEX_METHOD(get_Score)
    VORPEX_METHOD(set_Score)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

// Adds the probe's class to the arena's usual scripts, so that scenarios can put it on an object
// with AddComponent.
void RegisterBindingScripts()
{
    RegisterArenaScripts();
    BindingProbe::VorpexClass();
}

class MemberBindingTests : public CoreArenaTest
{
protected:
    // Scenarios in this fixture go through this instead of Run alone, as they need the probe
    // registered before they start.
    static ArenaRun RunBinding(GameArena::Scenario scenario) { return Run(scenario, &RegisterBindingScripts); }
};

// Prints all four members, not just the one a row aims at, so a value that landed in the wrong
// member shows up in the trace.
std::string Describe(BindingProbe* probe)
{
    char line[160];
    std::snprintf(line, sizeof(line), "number %d amount %g label %s score %d", probe->number,
                  static_cast<double>(probe->amount), Utf8(probe->label).c_str(), probe->score);
    return line;
}

// Sends one value per row from one probe to the other through a pair of MemberReferences and
// records both the return value and the target's full state.
void ConversionTable(GameArena& arena)
{
    GameObject* holder = GameObject::New(NewString("Bound"));
    BindingProbe* from = holder->AddComponent<BindingProbe>();
    BindingProbe* to = holder->AddComponent<BindingProbe>();
    // Each row: the source member and its value, the target member.
    const struct
    {
        // A row fills in the value column that its source member reads; the other columns hold 0
        // or an empty text and play no part in the result.
        const char* m_Source;
        float m_Amount;
        const char* m_Label;
        int32_t m_Number;
        const char* m_Target;
    } rows[] = {
        {"amount", 2.5f, "", 0, "number"}, {"amount", 3.5f, "", 0, "number"}, {"label", 0, "12", 0, "number"},
        {"label", 0, "abc", 0, "number"},  {"number", 0, "", 7, "amount"},    {"label", 0, "1.25", 0, "amount"},
        {"amount", 0.5f, "", 0, "label"},  {"amount", 4.5f, "", 0, "Score"},
    };
    for (const auto& row : rows)
    {
        from->amount = row.m_Amount;
        from->label = NewString(row.m_Label);
        from->number = row.m_Number;
        // The target starts from -1 and "-", values that no row can produce. A member still
        // showing them was not written, which is how the two refused rows prove that a failed
        // conversion leaves the target as it was.
        to->number = -1;
        to->amount = -1;
        to->label = NewString("-");
        to->score = -1;
        MemberReference* source = MemberReference::Make(from, NewString(row.m_Source));
        MemberReference* target = MemberReference::Make(to, NewString(row.m_Target));
        // Returns whether the value was stored. Row 0 turns 2.5 into 2 and row 1 turns 3.5 into 4,
        // while "abc" into an int gives false.
        const bool stored = target->SetValue(source->Get());
        Trace("%s -> %s: %d, %s", row.m_Source, row.m_Target, stored, Describe(to).c_str());
        // One frame per row makes the number leading each trace line the row's index, and the log
        // lines can be matched to rows 3 and 4 in the same way.
        arena.StepFrames(1);
    }
}

TEST_F(MemberBindingTests, ValuesConvertAlongTheTableAndAFailedConversionIsLogged)
{
    const ArenaRun run = RunBinding(&ConversionTable);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 amount -> number: 1, number 2 amount -1 label - score -1",
        "1 amount -> number: 1, number 4 amount -1 label - score -1",
        "2 label -> number: 1, number 12 amount -1 label - score -1",
        "3 label -> number: 0, number -1 amount -1 label - score -1",
        "4 number -> amount: 0, number -1 amount -1 label - score -1",
        "5 label -> amount: 1, number -1 amount 1.25 label - score -1",
        "6 amount -> label: 1, number -1 amount -1 label 0.5 score -1",
        "7 amount -> Score: 1, number -1 amount -1 label - score 4",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_EQ(ScenarioLog(run),
              (std::vector<std::string>{"3 error MemberBinding cannot convert System.String into a member of type System.Int32",
                                        "4 error MemberBinding cannot convert System.Int32 into a member of type System.Single"}));
}

// Both probes are set at the start of Directions, which is also their only user.
BindingProbe* s_Left = nullptr;
BindingProbe* s_Right = nullptr;

// Keeps one binding component alive and changes its target and direction while it runs, so each
// step also starts from the values left by the one before.
void Directions(GameArena& arena)
{
    GameObject* holder = GameObject::New(NewString("Bound"));
    s_Left = holder->AddComponent<BindingProbe>();
    s_Right = holder->AddComponent<BindingProbe>();
    MemberBinding* binding = holder->AddComponent<MemberBinding>();
    binding->source = MemberReference::Make(s_Left, NewString("number"));
    binding->target = MemberReference::Make(s_Right, NewString("Score"));
    binding->direction = MemberBinding::kBothWays;
    s_Left->number = 3;
    arena.StepFrames(1);
    // On its first update the two-way binding carries the source's 3 over to the target.
    Trace("start: left %d right %d", s_Left->number, s_Right->score);
    // Only the target changes now, so the 9 has to travel back to the source; a plain
    // source-to-target copy would overwrite it with 3.
    s_Right->score = 9;
    arena.StepFrames(1);
    Trace("right changed: left %d right %d", s_Left->number, s_Right->score);
    s_Left->number = 5;
    arena.StepFrames(1);
    Trace("left changed: left %d right %d", s_Left->number, s_Right->score);
    // Two ways between an int and a float: nothing moves.
    binding->target = MemberReference::Make(s_Right, NewString("amount"));
    s_Right->amount = 1.5f;
    s_Left->number = 8;
    // Two frames give the binding more than one chance to act. Float to int is a conversion the
    // table allows, yet 1.5 does not reach the int either, and the test expects an empty log, so
    // the pair is skipped without an attempt that fails.
    arena.StepFrames(2);
    Trace("different types: left %d right %g", s_Left->number, static_cast<double>(s_Right->amount));
    // Target to source.
    binding->direction = MemberBinding::kTargetToSource;
    // With a single direction, differing types are converted again: the text "21" is parsed into
    // the source's int.
    binding->target = MemberReference::Make(s_Right, NewString("label"));
    s_Right->label = NewString("21");
    arena.StepFrames(1);
    Trace("target to source: left %d", s_Left->number);
}

TEST_F(MemberBindingTests, TwoWayBindingFollowsWhicheverSideChangedAndLeavesDifferentTypesAlone)
{
    const ArenaRun run = RunBinding(&Directions);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "1 start: left 3 right 3", "2 right changed: left 9 right 9", "3 left changed: left 5 right 5",
        "5 different types: left 8 right 1.5", "6 target to source: left 21",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Compares references that differ in one respect at a time: b matches a in both parts, c has
// another component, and d has another member.
void EqualityAndHash(GameArena&)
{
    GameObject* holder = GameObject::New(NewString("Bound"));
    BindingProbe* one = holder->AddComponent<BindingProbe>();
    BindingProbe* two = holder->AddComponent<BindingProbe>();
    MemberReference* a = MemberReference::Make(one, NewString("number"));
    MemberReference* b = MemberReference::Make(one, NewString("number"));
    MemberReference* c = MemberReference::Make(two, NewString("number"));
    MemberReference* d = MemberReference::Make(one, NewString("amount"));
    MemberReference* empty = Nuvra::Vorpex::New<MemberReference>();
    // A reference with nothing set equals null, while one that names a member does not.
    Trace("a=b %d a=c %d a=d %d empty=null %d a=null %d", a->Equals(b), a->Equals(c), a->Equals(d),
          empty->Equals(nullptr), a->Equals(nullptr));
    // Unequal references, and even the empty one, share a hash, so a hashed collection has to tell
    // them apart through Equals alone.
    Trace("hashes equal %d %d", a->GetHashCode() == c->GetHashCode(), empty->GetHashCode() == d->GetHashCode());
    // The text starts with the component's type name and not with its object's name, "Bound". A
    // missing member and a wholly empty reference each have their own wording.
    Trace("%s / %s / %s", Utf8(a->ToString()).c_str(), Utf8(MemberReference::ToString(one, nullptr)).c_str(),
          Utf8(empty->ToString()).c_str());
}

TEST_F(MemberBindingTests, ReferencesToTheSameMemberAreEqualAndAllShareOneHash)
{
    const ArenaRun run = RunBinding(&EqualityAndHash);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 a=b 1 a=c 0 a=d 0 empty=null 1 a=null 0",
        "0 hashes equal 1 1",
        "0 BindingProbe.number / BindingProbe (no member) / <null>",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
