// The fight state machine: the first state entered at once, duplicates and
// unmapped or empty transitions refused with their errors, a transition to
// a deleted state moving only the identifier, and leave before enter with
// the new state already current.

#include "Game/World/StateMachine/AiStateMachine.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Game::Testing
{
// Writes its enter and leave calls, with the machine's current state at
// that moment, into the shared journal.
class JournalState : public AiState
{
    // Pairs with the class definition at the end of the file, which has to name the same type.
    VORPEX_CLASS(JournalState, AiState)
public:
    static JournalState* Make(AiStateId id)
    {
        JournalState* state = Nuvra::Vorpex::New<JournalState>();
        // The field holds a plain int32_t, so the enum is cast on the way in; get_StateId gives it
        // back as an AiStateId for the journal.
        state->stateId = static_cast<int32_t>(id);
        return state;
    }
    void OnEnter() override { Note("enter"); }
    void OnLeave() override { Note("leave"); }
    // These two do nothing, so a state never moves the machine by itself and every transition in
    // the tests is an explicit call.
    void CheckTransitions(NuvraEngine::GameObject*, NuvraEngine::GameObject*) override {}
    void Tick(NuvraEngine::GameObject*, NuvraEngine::GameObject*) override {}

    void Note(const char* what)
    {
        // Read at the moment of the call, so a journal line shows whether the machine had already
        // switched. Without a machine, or without a current state, it says "none".
        AiState* current = s_Machine != nullptr ? s_Machine->get_CurrentState() : nullptr;
        s_Journal.push_back(std::string(what) + " " + AiStateName(get_StateId()) + ", current " +
                            (current != nullptr ? AiStateName(current->get_StateId()) : "none"));
    }

    // States are made without a link to their machine, so they find it here. The fixture sets it
    // before adding states and clears it afterwards.
    inline static AiStateMachine* s_Machine = nullptr;
    inline static std::vector<std::string> s_Journal;
};

namespace
{
using Id = AiStateId;
using To = AiTransitionId;

// Other log types are passed over, so a case is judged by its errors alone, in the order they were
// logged.
std::vector<std::string> Errors(const Nuvra::LogCapture& log)
{
    std::vector<std::string> errors;
    for (const Nuvra::LogCapture::Entry& entry : log.Entries())
        if (entry.m_LogType == Nuvra::kLogTypeError)
            errors.push_back(entry.m_Message);
    return errors;
}

class AiStateMachineTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        JournalState::VorpexClass();
        // The journal is static and outlives a test; entries from the previous one would otherwise
        // break the exact comparisons.
        JournalState::s_Journal.clear();
        m_Machine = AiStateMachine::New();
        // This has to be set before the first AddState, which enters the state at once and makes
        // it look up the machine.
        JournalState::s_Machine = m_Machine;
        m_Intro = JournalState::Make(Id::BossIntro);
        // The single mapping the tests start from. Neither state is added to the machine yet, so a
        // test decides the order, and the first one added becomes current.
        m_Intro->AddTransition(To::ToBossPhaseOne, Id::BossPhaseOne);
        m_One = JournalState::Make(Id::BossPhaseOne);
    }
    void TearDown() override { JournalState::s_Machine = nullptr; }

    Nuvra::ConsoleCapture m_Console;
    // Static storage, which the collector scans; the fixture itself lives
    // in plain heap memory.
    inline static AiStateMachine* m_Machine = nullptr;
    inline static JournalState* m_Intro = nullptr;
    inline static JournalState* m_One = nullptr;
};

TEST_F(AiStateMachineTest, TheFirstStateIsEnteredAtOnceAndLaterOnesAreOnlyAppended)
{
    m_Machine->AddState(m_Intro);
    m_Machine->AddState(m_One);
    // One entry for two added states: the second is held but not entered. The entry also shows
    // that the state was made current before OnEnter ran.
    EXPECT_EQ(JournalState::s_Journal, std::vector<std::string>{"enter BossIntro, current BossIntro"});
    EXPECT_EQ(m_Machine->get_CurrentStateId(), Id::BossIntro);
    EXPECT_EQ(m_Machine->states->GetCount(), 2);
}

TEST_F(AiStateMachineTest, LeaveRunsBeforeEnterWithTheNewStateAlreadyCurrent)
{
    m_Machine->AddState(m_Intro);
    m_Machine->AddState(m_One);
    // The journal gives the order inside this call: the old state leaves while it is still
    // current, the machine switches, and the new state enters as the current one.
    m_Machine->PerformTransition(To::ToBossPhaseOne);
    const std::vector<std::string> expected = {
        "enter BossIntro, current BossIntro",
        "leave BossIntro, current BossIntro",
        "enter BossPhaseOne, current BossPhaseOne",
    };
    EXPECT_EQ(JournalState::s_Journal, expected);
    EXPECT_EQ(m_Machine->get_CurrentStateId(), Id::BossPhaseOne);
    EXPECT_EQ(m_Machine->get_CurrentState(), m_One);
}

TEST_F(AiStateMachineTest, ATransitionToADeletedStateMovesOnlyTheIdentifier)
{
    m_Machine->AddState(m_Intro);
    m_Machine->AddState(m_One);
    // Deleting takes the state out of the list but leaves BossIntro's mapping to it, so the
    // transition below still resolves to an identifier.
    m_Machine->DeleteState(Id::BossPhaseOne);
    EXPECT_EQ(m_Machine->states->GetCount(), 1);
    m_Machine->PerformTransition(To::ToBossPhaseOne);
    // From here the identifier and the state object disagree: the identifier says BossPhaseOne
    // while BossIntro stays current and is never left.
    EXPECT_EQ(m_Machine->get_CurrentStateId(), Id::BossPhaseOne);
    EXPECT_EQ(m_Machine->get_CurrentState(), m_Intro);
    EXPECT_EQ(JournalState::s_Journal, std::vector<std::string>{"enter BossIntro, current BossIntro"})
        << "neither leave nor enter";
}

// Each misuse logs its own error, naming identifiers by their member
// names, and changes nothing.
TEST_F(AiStateMachineTest, MisuseLogsItsErrorAndChangesNothing)
{
    m_Machine->AddState(m_Intro);
    m_Machine->AddState(m_One);
    const struct
    {
        const char* m_What;
        // Lambdas without captures convert to this plain function pointer, so the fixture is
        // passed in as an argument.
        void (*m_Act)(AiStateMachineTest&);
        const char* m_Error;
    } cases[] = {
        {"a second state with a known identifier",
         [](AiStateMachineTest& t) { t.m_Machine->AddState(JournalState::Make(Id::BossPhaseOne)); },
         "The state machine already holds a state BossPhaseOne; the second one is not added."},
        {"no state", [](AiStateMachineTest& t) { t.m_Machine->AddState(nullptr); },
         "The state machine was given no state to add."},
        {"an unmapped transition", [](AiStateMachineTest& t) { t.m_Machine->PerformTransition(To::ToBossClear); },
         "State BossIntro has no transition ToBossClear; the state stays."},
        {"the empty transition", [](AiStateMachineTest& t) { t.m_Machine->PerformTransition(To::None); },
         "The state machine cannot perform the empty transition None."},
        {"deleting the empty state", [](AiStateMachineTest& t) { t.m_Machine->DeleteState(Id::None); },
         "The state machine cannot delete the empty state None."},
        {"deleting a state not held", [](AiStateMachineTest& t) { t.m_Machine->DeleteState(Id::BossClear); },
         "The state machine holds no state BossClear to delete."},
        {"mapping the empty transition",
         [](AiStateMachineTest& t) { t.m_Intro->AddTransition(To::None, Id::BossClear); },
         "A state cannot take the empty transition None."},
        {"mapping to the empty state",
         [](AiStateMachineTest& t) { t.m_Intro->AddTransition(To::ToBossClear, Id::None); },
         "A transition cannot lead to the empty state None."},
        {"mapping a transition twice",
         [](AiStateMachineTest& t) { t.m_Intro->AddTransition(To::ToBossPhaseOne, Id::BossClear); },
         "State BossIntro already has the transition ToBossPhaseOne; the first mapping is kept."},
        {"removing the empty transition", [](AiStateMachineTest& t) { t.m_Intro->RemoveTransition(To::None); },
         "A state cannot remove the empty transition None."},
        {"removing an unmapped transition",
         [](AiStateMachineTest& t) { t.m_Intro->RemoveTransition(To::ToBossClear); },
         "The transition ToBossClear is not one of state BossIntro, so it was not removed."},
    };
    // The cases run one after another on the same machine with no reset, so a case that changed
    // something would also upset the checks of those that follow.
    for (const auto& c : cases)
    {
        // A new capture per case keeps earlier errors out; the comparison then demands exactly one
        // error with exactly this text.
        Nuvra::LogCapture log;
        c.m_Act(*this);
        EXPECT_EQ(Errors(log), std::vector<std::string>{c.m_Error}) << c.m_What;
        EXPECT_EQ(m_Machine->states->GetCount(), 2) << c.m_What;
        EXPECT_EQ(m_Machine->get_CurrentStateId(), Id::BossIntro) << c.m_What;
        EXPECT_EQ(m_Machine->get_CurrentState(), m_Intro) << c.m_What;
        // BossPhaseOne here shows that the second mapping, to BossClear, did not replace the
        // first. The next check shows that the refused mapping to None left no entry, as an
        // unmapped transition reads None.
        EXPECT_EQ(m_Intro->GetTargetState(To::ToBossPhaseOne), Id::BossPhaseOne) << c.m_What;
        EXPECT_EQ(m_Intro->GetTargetState(To::ToBossClear), Id::None) << c.m_What;
    }
    // The one entry is BossIntro's, written when it was added before the cases.
    EXPECT_EQ(JournalState::s_Journal.size(), 1u) << "no state was entered or left";
    // A mapped transition goes once removed.
    m_Intro->RemoveTransition(To::ToBossPhaseOne);
    EXPECT_EQ(m_Intro->GetTargetState(To::ToBossPhaseOne), Id::None);
}
} // namespace
} // namespace Game::Testing

// This stands outside the namespaces, so the type is named in full. No members are listed between
// begin and end.
VORPEX_BEGIN_CLASS(Game::Testing::JournalState, "Game", "JournalState", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
