#pragma once
// What the room card's tests share: a current floor with its card map (the
// card wakes up on it), a card laid out as the prefab lays it out, with
// renderers of five face and two back slots, twenty icon prefabs and
// texture lists that hold a texture for every name the card can ask for,
// and the texture names the card's renderers show.
//
//   MakeCardFloor();
//   RoomCard* card = MakeCard();            // awake, no record yet
//   card->Setup(RoomRecord(4));
//   FaceNames(card);                        // "CardFloor1 CardCombat0 CardTier0 blank blank"

#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Tests/Game/Core/CoreArena.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Game
{
class RoomData;
} // namespace Game

namespace Game::Testing
{
// A card map that writes the cards' calls down: "open <index>", "queue
// <index>", "reveal <value>".
class RecordingCardMap : public RoomCardMap
{
    VORPEX_CLASS(RecordingCardMap, RoomCardMap)
public:
    void QueueCard(int32_t index) override;
    void RevealQueued(int32_t value) override;
    void OpenCard(int32_t index) override;
    static std::vector<std::string>& Calls();
};
// The arena's scripts and the recording map.
void RegisterRoomCardTestClasses();

// The level database (the scene's own when there is one) with a current
// floor and its card map (the recording one, when asked, needs
// RegisterRoomCardTestClasses).
RoomCardMap* MakeCardFloor(bool recording = false);
// A card as the prefab has it, awake under a board object at the origin.
RoomCard* MakeCard();
// A shown combat record of tier 0 at the index, floor level 1.
RoomData* RoomRecord(int32_t index);
// The names of the textures in the renderer's slots ("blank" for the
// card's BlankTexture, "none" for no texture), space-separated.
std::string FaceNames(RoomCard* card);
std::string BackNames(RoomCard* card);
// "x y z" of the card's local position and the z of its local tilt, in
// degrees from -180 to 180.
std::string Placement(RoomCard* card);
} // namespace Game::Testing
