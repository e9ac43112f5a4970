#pragma once
// What the remapping screens hand to and get from the kit when they bind
// a new element: the polling record of the element pressed, the keyboard's
// keys with their modifiers, the assignment record a map writes, and the
// conflict checker that compares a binding with the player's others.
//
//   PollingInfo* polled = player->PollControllerForFirstElementDown(2, padId);
//   ConflictCheck* check = ConflictCheck::Make(...);
//   if (!ConflictChecker::DoesElementAssignmentConflict(check))
//       map->ReplaceOrCreateElementMap(ElementAssignment::Make(...));

#include "Kits/Joyline/KitMaps.h"

#include <cstdint>

namespace Nuvra::Joyline
{
struct PollRecord;
struct ElementAssignment;
struct ConflictQuery;
} // namespace Nuvra::Joyline

namespace Joyline
{
class PollingInfo : public System::Object
{
    VORPEX_CLASS(PollingInfo, System::Object)
    static PollingInfo* Make(const Nuvra::Joyline::PollRecord& record);

    bool get_success() const { return success; }
    int32_t get_controllerType() const { return controllerType; }
    int32_t get_controllerId() const { return controllerId; }
    int32_t get_elementType() const { return elementType; } // 0 axis, 1 button
    int32_t get_elementIdentifierId() const { return elementIdentifierId; }
    System::String* get_elementIdentifierName() const { return elementIdentifierName; }
    int32_t get_axisPole() const { return axisPole; } // 0 positive, 1 negative
    int32_t get_keyCode() const { return keyCode; }

    bool success;
    int32_t controllerType;
    int32_t controllerId;
    int32_t elementType;
    int32_t elementIdentifierId;
    System::String* elementIdentifierName;
    int32_t axisPole;
    int32_t keyCode;
};

// The keyboard's keys as the listening screens read them.
class KeyboardPoll : public System::Object
{
    VORPEX_CLASS(KeyboardPoll, System::Object)
    // Every key down now, in key-code order; empty while the kit is not ready.
    static System::ArrayOf<PollingInfo*>* PollForAllKeys();
    static bool IsModifierKey(int32_t keyCode);
    // 1 Shift, 2 Control, 4 Alt, 8 Command; 0 for another key.
    static int32_t GetModifierKeyFlag(int32_t keyCode);
    // Unscaled seconds since the key went down; 0 while it is up.
    static float GetKeyTimePressed(int32_t keyCode);
    static System::String* GetModifierKeyName(int32_t flag);
    static System::String* GetModifierFlagsText(int32_t flags);
};

class ElementAssignment : public System::Object
{
    VORPEX_CLASS(ElementAssignment, System::Object)
    static ElementAssignment* Make(int32_t controllerType, int32_t elementType, int32_t elementIdentifierId,
                                   int32_t axisRange, int32_t keyCode, int32_t modifierFlags, int32_t actionId,
                                   int32_t axisContribution, bool invert, int32_t elementMapId);
    Nuvra::Joyline::ElementAssignment ToRecord() const;

    int32_t controllerType;
    int32_t elementType;
    int32_t elementIdentifierId;
    int32_t axisRange;
    int32_t keyCode;
    int32_t modifierFlags;
    int32_t actionId;
    int32_t axisContribution;
    bool invert;
    bool enabled; // true from Make
    int32_t elementMapId; // -1 makes a new element map
};

class ConflictCheck : public System::Object
{
    VORPEX_CLASS(ConflictCheck, System::Object)
    static ConflictCheck* Make(int32_t playerId, int32_t controllerType, int32_t controllerId, int32_t mapId,
                               int32_t elementType, int32_t elementIdentifierId, int32_t axisRange, int32_t keyCode,
                               int32_t modifierFlags, int32_t actionId, int32_t axisContribution, bool invert,
                               int32_t elementMapId);
    Nuvra::Joyline::ConflictQuery ToQuery() const;

    int32_t playerId;
    int32_t controllerId;
    int32_t mapId;
    ElementAssignment* assignment;
};

class ConflictInfo : public System::Object
{
    VORPEX_CLASS(ConflictInfo, System::Object)
    int32_t get_playerId() const { return playerId; }
    int32_t get_controllerMapId() const { return mapId; }
    int32_t get_elementMapId() const { return elementMapId; }
    int32_t get_actionId() const { return actionId; }
    bool get_isUserAssignable() const { return isUserAssignable; }
    // The conflicting binding.
    ActionElementMap* get_elementMap() const { return ActionElementMap::Make(playerId, mapId, elementMapId); }

    int32_t playerId;
    int32_t mapId;
    int32_t elementMapId;
    int32_t actionId;
    bool isUserAssignable;
};

class ConflictChecker : public System::Object
{
    VORPEX_CLASS(ConflictChecker, System::Object)
    // False for a null check or while the kit is not ready.
    static bool DoesElementAssignmentConflict(ConflictCheck* check);
    static System::ArrayOf<ConflictInfo*>* ElementAssignmentConflicts(ConflictCheck* check);
    // Removes the user-assignable conflicts; protected ones stay. Answers how many went.
    static int32_t RemoveElementAssignmentConflicts(ConflictCheck* check);
};
} // namespace Joyline
