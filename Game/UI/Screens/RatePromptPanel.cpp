// The rate prompt: the store page it opens, the flag it keeps and the
// listeners it tells when it closes.

#include "Game/UI/Screens/RatePromptPanel.h"

#include "Game/Core/GameNames.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/SaveStore.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/World/Util/DeviceInfoUtil.h"
#include "Platform/Vorpex/EventHandlers.h"
#include "Platform/Vorpex/GCHandle.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;

std::string Utf8(System::String* text)
{
    return text != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) : std::string();
}

// The number as written, without leading zeros; "" unless it is one to
// eighteen decimal digits (anything else could reshape the address).
std::string DecimalNumber(const std::string& text)
{
    if (text.empty() || text.size() > 18)
        return {};
    for (const char c : text)
        if (c < '0' || c > '9')
            return {};
    const std::string::size_type first = text.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : text.substr(first);
}
} // namespace

void RatePromptPanel::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    addressFormat = NewString("https://store.nuvra.example/rate?app={id}");
    addressHead = NewString("https://store.nuvra.example/app/id");
    addressTail = NewString("?action=review");
    closed = SharedEmptyListener();
}

RatePromptClosed* RatePromptPanel::SharedEmptyListener()
{
    // Held by a strong handle so the collector keeps the one shared value.
    static uint32_t handle = 0;
    if (auto* cached = static_cast<RatePromptClosed*>(Nuvra::Vorpex::GCHandleTarget(handle)))
        return cached;
    Nuvra::ScriptingMethodPtr method = Nuvra::ScriptingClassFindMethod(VorpexClass(), "DoNothing", 0);
    auto* empty =
        static_cast<RatePromptClosed*>(Nuvra::Vorpex::NewDelegate(RatePromptClosed::VorpexClass(), nullptr, method));
    handle = Nuvra::Vorpex::GCHandleNew(empty, Nuvra::Vorpex::GCHandleKind::kStrong);
    return empty;
}

void RatePromptPanel::AddClosedListener(RatePromptClosed* callback)
{
    Nuvra::Vorpex::CombineHandler(closed, callback);
}

std::string RatePromptPanel::RatingAddress(int32_t version, System::String* appId)
{
    const std::string number = DecimalNumber(Utf8(appId));
    if (number.empty())
        return {};
    if (version >= kConcatenatedFromVersion)
        return Utf8(addressHead) + number + Utf8(addressTail);
    // Below 8, an unreadable version among them: the number in the format.
    std::string address = Utf8(addressFormat);
    const std::string placeholder = kIdPlaceholder;
    const std::string::size_type at = address.find(placeholder);
    if (at != std::string::npos)
        address.replace(at, placeholder.size(), number);
    return address;
}

void RatePromptPanel::OnRate()
{
    // The whole part of the version: 7.9 is still 7.
    const int32_t version = static_cast<int32_t>(std::trunc(DeviceInfoUtil::GetOsMajorVersion()));
    GameFlowController* flow = GameFlowController::get_Instance();
    System::String* appId = NuvraEngine::Object::op_Implicit(flow) ? flow->storeAppId : nullptr;
    const std::string address = RatingAddress(version, appId);
    if (address.empty())
    {
        // Nothing was rated: the flag stays clear so the prompt may come
        // back once the setting is mended.
        NuvraEngine::Debug::LogError(
            NewString(("RatePromptPanel: the store application id \"" + Utf8(appId) +
                       "\" is not a decimal number; no store page opened")
                          .c_str()),
            this);
    }
    else
    {
        NuvraEngine::Application::OpenURL(NewString(address.c_str()));
        SaveStore::SetIntChecked(NewString(Names::kPromptAnsweredKey), 1, false);
    }
    Close();
}

void RatePromptPanel::OnLater()
{
    Close();
}

void RatePromptPanel::Close()
{
    if (UiManager* ui = UiManager::get_Instance(); NuvraEngine::Object::op_Implicit(ui))
        ui->DestroyPanel(NewString(Names::kPromptPanelName), 0);
    Nuvra::Vorpex::RaiseHandler(closed);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RatePromptClosed, "Game", "RatePromptClosed", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RatePromptPanel, "Game", "RatePromptPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(addressFormat, kFieldPublic)
    VORPEX_FIELD(addressHead, kFieldPublic)
    VORPEX_FIELD(addressTail, kFieldPublic)
    VORPEX_FIELD(closed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(AddClosedListener)
    VORPEX_METHOD(OnRate)
    VORPEX_METHOD(OnLater)
    VORPEX_METHOD_EX("DoNothing", &Self::DoNothing, kMethodPublic)
VORPEX_END_CLASS()
