/*
 * Carries data between the managed objects that remapping screens hold and the plain records the
 * kit's polling and conflict functions work on. Screens fill a ConflictCheck, which wraps an
 * ElementAssignment; the checker turns it into a query, runs it against the evaluated kit and
 * wraps the records found as managed objects. Every entry point that needs the kit's state goes
 * through EvaluatedKit first, which brings the frame up to date and answers null while the kit is
 * not ready. In that case callers get an empty array, false or zero, so they need no readiness
 * test of their own.
 */
#include "Kits/Joyline/KitAssignments.h"

#include "Kits/Joyline/ElementAssignment.h"
#include "Kits/Joyline/ElementPolling.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitState.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"

namespace Joyline
{
using namespace Nuvra::Joyline;

// Copies the record field by field, failed polls included, so callers must look at success before
// they trust the rest. The record's element index becomes elementIdentifierId here, the same
// number under the name the screens use.
PollingInfo* PollingInfo::Make(const PollRecord& record)
{
    auto* info = Nuvra::Vorpex::New<PollingInfo>();
    info->success = record.m_Success;
    info->controllerType = record.m_ControllerType;
    info->controllerId = record.m_ControllerId;
    info->elementType = record.m_ElementType;
    info->elementIdentifierId = record.m_ElementIndex;
    info->elementIdentifierName = Nuvra::Vorpex::NewString(record.m_ElementName.c_str());
    info->axisPole = record.m_Pole;
    info->keyCode = record.m_KeyCode;
    return info;
}

System::ArrayOf<PollingInfo*>* KeyboardPoll::PollForAllKeys()
{
    // EvaluatedKit is called for its effect as well as its answer: it runs this frame's evaluation
    // before the keyboard is polled. When it answers null the keyboard is not polled, and the
    // result is a zero-length array rather than null.
    const std::vector<PollRecord> down = EvaluatedKit() != nullptr ? PollKeyboard() : std::vector<PollRecord>();
    auto* keys = Nuvra::Vorpex::NewArray<PollingInfo*>(static_cast<int32_t>(down.size()));
    for (size_t i = 0; i < down.size(); ++i)
        (*keys)[static_cast<int32_t>(i)] = PollingInfo::Make(down[i]);
    return keys;
}

// Any nonzero flag makes a key a modifier, so this always agrees with GetModifierKeyFlag.
bool KeyboardPoll::IsModifierKey(int32_t keyCode)
{
    return ModifierFlagOfKey(keyCode) != 0;
}

int32_t KeyboardPoll::GetModifierKeyFlag(int32_t keyCode)
{
    return ModifierFlagOfKey(keyCode);
}

// The current time is read from CurrentClock at the call, so hold times follow a clock set through
// SetClockSource. A key that went down at 12.0 reads 0.5 when the clock shows 12.5.
float KeyboardPoll::GetKeyTimePressed(int32_t keyCode)
{
    const KitState* kit = EvaluatedKit();
    return kit != nullptr ? kit->KeyHeldSeconds(keyCode, CurrentClock()) : 0.0f;
}

System::String* KeyboardPoll::GetModifierKeyName(int32_t flag)
{
    return Nuvra::Vorpex::NewString(ModifierName(flag).c_str());
}

System::String* KeyboardPoll::GetModifierFlagsText(int32_t flags)
{
    return Nuvra::Vorpex::NewString(ModifierFlagsText(flags).c_str());
}

// Stores the arguments as given, without range checks. The parameter order matters: nearly all are
// int32_t, so two swapped arguments still compile. There is no parameter for enabled; a caller
// that wants a disabled binding clears the field afterwards.
ElementAssignment* ElementAssignment::Make(int32_t controllerType, int32_t elementType, int32_t elementIdentifierId,
                                           int32_t axisRange, int32_t keyCode, int32_t modifierFlags, int32_t actionId,
                                           int32_t axisContribution, bool invert, int32_t elementMapId)
{
    auto* assignment = Nuvra::Vorpex::New<ElementAssignment>();
    assignment->controllerType = controllerType;
    assignment->elementType = elementType;
    assignment->elementIdentifierId = elementIdentifierId;
    assignment->axisRange = axisRange;
    assignment->keyCode = keyCode;
    assignment->modifierFlags = modifierFlags;
    assignment->actionId = actionId;
    assignment->axisContribution = axisContribution;
    assignment->invert = invert;
    assignment->enabled = true;
    assignment->elementMapId = elementMapId;
    return assignment;
}

// Reads the public fields at the time of the call, so edits made after Make count, while later
// edits do not reach a record already built. Two fields change name on the way:
// elementIdentifierId becomes m_ElementIndex and axisContribution becomes m_Pole.
Nuvra::Joyline::ElementAssignment ElementAssignment::ToRecord() const
{
    // The full qualification is needed: inside this namespace the plain name ElementAssignment
    // means the managed class, which hides the record of the same name despite the using
    // directive.
    Nuvra::Joyline::ElementAssignment record;
    record.m_ControllerType = controllerType;
    record.m_ElementType = elementType;
    record.m_ElementIndex = elementIdentifierId;
    record.m_AxisRange = axisRange;
    record.m_KeyCode = keyCode;
    record.m_ModifierFlags = modifierFlags;
    record.m_ActionId = actionId;
    record.m_Pole = axisContribution;
    record.m_Invert = invert;
    record.m_Enabled = enabled;
    record.m_ElementMapId = elementMapId;
    return record;
}

// Only the player, controller and map ids stay on the check itself. The controller type and the
// element map id go into the nested assignment, so code that changes either later must do it
// there.
ConflictCheck* ConflictCheck::Make(int32_t playerId, int32_t controllerType, int32_t controllerId, int32_t mapId,
                                   int32_t elementType, int32_t elementIdentifierId, int32_t axisRange, int32_t keyCode,
                                   int32_t modifierFlags, int32_t actionId, int32_t axisContribution, bool invert,
                                   int32_t elementMapId)
{
    auto* check = Nuvra::Vorpex::New<ConflictCheck>();
    check->playerId = playerId;
    check->controllerId = controllerId;
    check->mapId = mapId;
    check->assignment = ElementAssignment::Make(controllerType, elementType, elementIdentifierId, axisRange, keyCode,
                                                modifierFlags, actionId, axisContribution, invert, elementMapId);
    return check;
}

ConflictQuery ConflictCheck::ToQuery() const
{
    ConflictQuery query;
    query.m_PlayerId = playerId;
    query.m_ControllerId = controllerId;
    query.m_MapId = mapId;
    // The assignment field is public and may be null; the query then keeps its default-built
    // assignment, and only the three ids come from this check.
    if (assignment != nullptr)
        query.m_Assignment = assignment->ToRecord();
    return query;
}

// The order of the tests matters: kit and check are dereferenced only after both proved non-null.
// Protected conflicts are not told apart here; ElementAssignmentConflicts shows which are
// user-assignable.
bool ConflictChecker::DoesElementAssignmentConflict(ConflictCheck* check)
{
    KitState* kit = EvaluatedKit();
    return kit != nullptr && check != nullptr && !FindConflicts(*kit, check->ToQuery()).empty();
}

System::ArrayOf<ConflictInfo*>* ConflictChecker::ElementAssignmentConflicts(ConflictCheck* check)
{
    KitState* kit = EvaluatedKit();
    const std::vector<ConflictRecord> found =
        kit != nullptr && check != nullptr ? FindConflicts(*kit, check->ToQuery()) : std::vector<ConflictRecord>();
    auto* conflicts = Nuvra::Vorpex::NewArray<ConflictInfo*>(static_cast<int32_t>(found.size()));
    for (size_t i = 0; i < found.size(); ++i)
    {
        // Each entry holds ids and a flag, not the binding itself. get_elementMap builds its view
        // from these ids when asked, so the array is a snapshot of the search.
        auto* info = Nuvra::Vorpex::New<ConflictInfo>();
        info->playerId = found[i].m_PlayerId;
        info->mapId = found[i].m_MapId;
        info->elementMapId = found[i].m_ElementMapId;
        info->actionId = found[i].m_ActionId;
        info->isUserAssignable = found[i].m_UserAssignable;
        (*conflicts)[static_cast<int32_t>(i)] = info;
    }
    return conflicts;
}

// Builds the query anew and does not use an array from an earlier ElementAssignmentConflicts call.
// With three conflicts, one of them protected, it answers 2 and one remains, so a nonzero answer
// does not mean the binding is free; ask DoesElementAssignmentConflict again.
int32_t ConflictChecker::RemoveElementAssignmentConflicts(ConflictCheck* check)
{
    KitState* kit = EvaluatedKit();
    return kit != nullptr && check != nullptr ? RemoveConflicts(*kit, check->ToQuery()) : 0;
}
} // namespace Joyline

// The registered names are not always the C++ ones: ConflictCheck and ConflictInfo are registered
// as ElementAssignmentConflictCheck and ElementAssignmentConflictInfo. Result types read through
// getters list their fields as private, while the types callers fill in list them as public.
VORPEX_BEGIN_CLASS(Joyline::PollingInfo, "Joyline", "PollingInfo", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(success, kFieldPrivate)
    VORPEX_FIELD(controllerType, kFieldPrivate)
    VORPEX_FIELD(controllerId, kFieldPrivate)
    VORPEX_FIELD(elementType, kFieldPrivate)
    VORPEX_FIELD(elementIdentifierId, kFieldPrivate)
    VORPEX_FIELD(elementIdentifierName, kFieldPrivate)
    VORPEX_FIELD(axisPole, kFieldPrivate)
    VORPEX_FIELD(keyCode, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Joyline::KeyboardPoll, "Joyline", "KeyboardPoll", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Joyline::ElementAssignment, "Joyline", "ElementAssignment", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(controllerType, kFieldPublic)
    VORPEX_FIELD(elementType, kFieldPublic)
    VORPEX_FIELD(elementIdentifierId, kFieldPublic)
    VORPEX_FIELD(axisRange, kFieldPublic)
    VORPEX_FIELD(keyCode, kFieldPublic)
    VORPEX_FIELD(modifierFlags, kFieldPublic)
    VORPEX_FIELD(actionId, kFieldPublic)
    VORPEX_FIELD(axisContribution, kFieldPublic)
    VORPEX_FIELD(invert, kFieldPublic)
    VORPEX_FIELD(enabled, kFieldPublic)
    VORPEX_FIELD(elementMapId, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Joyline::ConflictCheck, "Joyline", "ElementAssignmentConflictCheck", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(playerId, kFieldPublic)
    VORPEX_FIELD(controllerId, kFieldPublic)
    VORPEX_FIELD(mapId, kFieldPublic)
    VORPEX_FIELD(assignment, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Joyline::ConflictInfo, "Joyline", "ElementAssignmentConflictInfo", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(playerId, kFieldPrivate)
    VORPEX_FIELD(mapId, kFieldPrivate)
    VORPEX_FIELD(elementMapId, kFieldPrivate)
    VORPEX_FIELD(actionId, kFieldPrivate)
    VORPEX_FIELD(isUserAssignable, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Joyline::ConflictChecker, "Joyline", "ConflictChecker", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()
