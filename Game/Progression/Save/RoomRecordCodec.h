#pragma once
// The floor's room records in the run snapshot: every field of a RoomData
// by name, with its kept drops and items, its name maps, tags, the health
// shop's stock in its slots and the run modifier's data, so a suspended
// floor comes back as it was left.
//
//   PutRoomRecords(node, "rooms", snapshot->rooms);        // nothing for a null list
//   snapshot->rooms = RoomRecordsFrom(node, "rooms");       // null when the field is absent
//
// The modifier's data is a shared tuning object; it is stored as its place
// in the run tuning's reward pools and found there again on reading (none
// when the pools changed). Objects of kinds the record does not know stay
// behind; nothing of theirs is guessed.

#include "Platform/Vorpex/ManagedList.h"

namespace Game
{
struct RecordNode;
class RoomData;

void PutRoomRecords(RecordNode& node, const char* name, System::Collections::Generic::List<RoomData*>* rooms);
System::Collections::Generic::List<RoomData*>* RoomRecordsFrom(const RecordNode& node, const char* name);
} // namespace Game
