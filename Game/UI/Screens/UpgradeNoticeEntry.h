#pragma once
// UpgradeNoticeEntry: one entry of the HUD's upgrade notice feed: the
// upgrade's icon and frame in its kind's colour, and a detail with its name
// and description that shows for a while after the entry arrives (or not at
// all while the feed adds entries at once). The text hides while the player
// may act in the room, so it never covers a fight.
//
//   entry->owner = feed;
//   entry->Setup(notice);
//   entry->ShowDetailTimed();

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>

namespace Kite
{
class KiteSprite;
class ToolkitWidget;
} // namespace Kite

namespace Game
{
class UILabel;
class UiNotice;
class UpgradeNoticeFeed;

class UpgradeNoticeEntry : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UpgradeNoticeEntry, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kSpecialKey = "notice_Special";
    static constexpr int32_t kDetailDepthOffset = 2600;

    void Setup(UiNotice* notice);
    void ShowDetailTimed();
    void HideDetail();
    void Dismiss() { HideDetail(); }
    bool MatchesId(System::String* other);
    bool Marker() { return marker; }
    void Update();

    UpgradeNoticeFeed* owner;
    Kite::KiteSprite* icon;
    Kite::KiteSprite* frame;
    Kite::ToolkitWidget* detail;
    float detailTime;
    UILabel* text;
    bool marker;
    bool special;
    int32_t kind;
    System::String* noticeText;
    System::String* id;
    System::String* prefix;
    NuvraEngine::Color colour;

private:
    Nuvra::Vorpex::ManagedEnumerator DetailBody();
};
} // namespace Game
