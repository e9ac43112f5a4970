#pragma once
// InputDataStore: the input kit's user-data store over the player
// preferences. Every controller map of every player (keyboard, mouse, each
// joystick), every input behaviour and every joystick's calibration is one
// text under one key; a joystick's keys carry its hardware identifier text
// and type GUID, so the same pad finds its settings again and two pads of
// one model with different GUIDs keep theirs apart. Only Save flushes the
// preferences to disk.
//
//   InputDataStore* store = gameObject->AddComponent<InputDataStore>();
//   store->SaveControllerData(0, 2, joystickId);   // written, not flushed
//   store->Save();                                 // everything, then one flush

#include "Kits/Joyline/UserDataStore.h"

#include <cstdint>
#include <string>

namespace Joyline
{
class KitController;
class KitPlayer;
}

namespace Game
{
class InputDataStore : public Joyline::UserDataStore
{
    VORPEX_CLASS(InputDataStore, Joyline::UserDataStore)
public:
    void ManagedConstructor() override;

    void Save() override;
    void SaveControllerData(int32_t playerId, int32_t controllerType, int32_t controllerId);
    void SaveControllerData(int32_t controllerType, int32_t controllerId);
    void SavePlayerData(int32_t playerId);
    void SaveInputBehavior(int32_t playerId, int32_t behaviorId);
    void Load() override;
    void LoadControllerData(int32_t playerId, int32_t controllerType, int32_t controllerId);
    void LoadControllerData(int32_t controllerType, int32_t controllerId);
    void LoadPlayerData(int32_t playerId);
    void LoadInputBehavior(int32_t playerId, int32_t behaviorId);

    void OnControllerConnected(Joyline::ControllerStatusEventArgs* args) override;
    void OnControllerPreDisconnect(Joyline::ControllerStatusEventArgs* args) override;

    // The keys, for the remapping window and for tests.
    std::string PlayerKey(Joyline::KitPlayer* player) const;
    std::string BehaviorKey(Joyline::KitPlayer* player, int32_t behaviorId) const;
    std::string MapKey(Joyline::KitPlayer* player, System::String* typeName, int32_t categoryId, int32_t layoutId,
                       System::String* hardwareText, System::String* guid) const;
    std::string CalibrationKey(System::String* typeName, System::String* hardwareText, System::String* guid) const;

    System::String* keyPrefix;

private:
    // False, with the error logged, while the store is disabled.
    bool CheckEnabled(const char* operation) const;
    void SaveMaps(Joyline::KitPlayer* player, Joyline::KitController* only);
    void SaveCalibration(int32_t joystickId);
    void LoadMaps(Joyline::KitPlayer* player, int32_t controllerType, int32_t controllerId);
    void LoadCalibration(int32_t joystickId);
    void SaveBehaviors(Joyline::KitPlayer* player, int32_t onlyId);
    void LoadBehaviors(Joyline::KitPlayer* player, int32_t onlyId);
    void SavePlayerMapsAndBehaviors(Joyline::KitPlayer* player);
    void LoadPlayerMapsAndBehaviors(Joyline::KitPlayer* player);
};
} // namespace Game
