#pragma once
// PaidStation: an interaction station whose options cost a resource
// (PaidOption). Its room completes only once one of them was paid: a
// completion timer that runs out before leaves the room as it is.
//
//   station->MarkPaid();    // from the option that was paid

#include "Game/World/Stations/InteractionStation.h"

namespace Game
{
class PaidStation : public InteractionStation
{
    VORPEX_CLASS(PaidStation, InteractionStation)
public:
    // Sent to the current room object when the station is paid.
    static constexpr const char* kPaidMessage = "OnStationPaid";

    void MarkPaid();
    void OnComplete() override;
    // The options are built once, by CreateOptions.
    void CreateSingleOption() override {}

    bool paid;
};
} // namespace Game
