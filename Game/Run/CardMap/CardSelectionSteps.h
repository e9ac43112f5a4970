#pragma once
// What the map asks of a card's selection half (the pick, the unlock and
// the room entry): whether the card is locked or already opened, its open
// state and open-all step, its opening and lock effects, and the frame
// marker and fade of the zoom. That half comes with the room-entry work;
// until then a card is never locked nor opened and its effects show
// nothing, so the map's reveals and zooms run on the presentation alone.

namespace Game
{
class RoomCard;

namespace CardSelectionSteps
{
// The card's own test that it cannot be entered yet.
inline bool IsLocked(RoomCard*) { return false; }
// The card was opened by a pick or by its open state.
inline bool IsOpened(RoomCard*) { return false; }
// The card is tied to the second room planner and shows it.
inline bool ShowsSecondPlanner(RoomCard*) { return false; }
inline void SetOpen(RoomCard*) {}
inline void OpenAllStep(RoomCard*) {}
inline void PlayOpeningEffect(RoomCard*) {}
inline void PlayLockEffect(RoomCard*) {}
inline void SetFrameMarker(RoomCard*, bool) {}
inline void StartZoomFade(RoomCard*) {}
} // namespace CardSelectionSteps
} // namespace Game
