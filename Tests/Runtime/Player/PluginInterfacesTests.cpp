// The plugin interface registry and its graphics interface: lookups by
// identifier, first registration wins, and the device-event callbacks the
// interface registers (capacity, removal order, the renderer kind).

#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PluginInterfaces.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Nuvra
{
namespace PluginInterfacesTestsLocal
{
// Exercises the process-wide interface registry and the device-event callbacks behind the graphics
// interface. Callbacks made from the Seen template append to this shared list when an event is
// dispatched, so its content shows who was called and in what order. Since registry and callback
// array outlive a test, the callback test counts what was there before and removes what it added.
std::vector<int32_t> s_Seen;
// Each N gives a separate function with its own address, and the value recorded holds both number
// and event: Seen<3> called with event 0 records 30.
template <int N> void Seen(int32_t event)
{
    s_Seen.push_back(N * 10 + event);
}

// Looks the interface up anew on each call, so the tests go through the registry as a plugin
// would.
PluginGraphicsInterface& Graphics()
{
    void* found = GetPluginInterfaceRegistry().GetInterface(kPluginGraphicsInterfaceGUID);
    EXPECT_NE(found, nullptr);
    return *static_cast<PluginGraphicsInterface*>(found);
}

// Registers one distinct callback per index, in rising order. The numbers start at 100 to stay
// apart from the small ones the test registers by hand.
template <size_t... I> void RegisterMany(std::index_sequence<I...>)
{
    (Graphics().RegisterDeviceEventCallback(&Seen<static_cast<int>(I) + 100>), ...);
}
// Must be given the same sequence as RegisterMany, since a callback is removed by its address.
template <size_t... I> void UnregisterMany(std::index_sequence<I...>)
{
    (Graphics().UnregisterDeviceEventCallback(&Seen<static_cast<int>(I) + 100>), ...);
}
} // namespace PluginInterfacesTestsLocal

using namespace PluginInterfacesTestsLocal;

// A second registration under a known identifier is ignored, for a plugin's own entry as for the
// engine's.
TEST(PluginInterfaces, LookupsByIdentifierAndTheFirstRegistrationWins)
{
    PluginInterfaceRegistry& registry = GetPluginInterfaceRegistry();
    EXPECT_NE(registry.GetInterface(kPluginGraphicsInterfaceGUID), nullptr);
    // Same high word, another low word: not the graphics interface.
    EXPECT_EQ(registry.GetInterface(PluginInterfaceGUID{kPluginGraphicsInterfaceGUID.m_High, 1}), nullptr);

    // Static because the registry keeps the address after the test has ended.
    static int first = 1, second = 2;
    const PluginInterfaceGUID guid{0x1234, 0x5678};
    registry.RegisterInterface(guid, &first);
    registry.RegisterInterface(guid, &second);
    EXPECT_EQ(registry.GetInterface(guid), &first);
    // Registering over the graphics identifier leaves the engine's table.
    void* graphics = registry.GetInterface(kPluginGraphicsInterfaceGUID);
    registry.RegisterInterface(kPluginGraphicsInterfaceGUID, &second);
    EXPECT_EQ(registry.GetInterface(kPluginGraphicsInterfaceGUID), graphics);
}

// Removes the middle one of three callbacks to check order, then tries to register a full array's
// worth on top of the two left to check the limit.
TEST(PluginInterfaces, DeviceEventCallbacksKeepOrderAndRefuseThe65th)
{
    CallbackArray<void(int32_t)>& callbacks = GetGfxDeviceEventCallbacks();
    const uint32_t before = callbacks.GetCount();
    s_Seen.clear();
    Graphics().RegisterDeviceEventCallback(&Seen<1>);
    Graphics().RegisterDeviceEventCallback(&Seen<2>);
    Graphics().RegisterDeviceEventCallback(&Seen<3>);
    Graphics().UnregisterDeviceEventCallback(&Seen<2>);
    DispatchGfxDeviceEvent(7, kPluginGfxDeviceEventInitialize);
    // Seen<2> is gone and the others keep their order; the event's value is 0, hence 10 and 30.
    EXPECT_EQ(s_Seen, (std::vector<int32_t>{10, 30}));
    EXPECT_EQ(Graphics().GetRenderer(), 7);
    // An unknown callback changes nothing.
    Graphics().UnregisterDeviceEventCallback(&Seen<9>);
    EXPECT_EQ(callbacks.GetCount(), before + 2);

    LogCapture log;
    constexpr size_t kFill = CallbackArray<void(int32_t)>::kMaxCallback;
    RegisterMany(std::make_index_sequence<kFill>());
    EXPECT_EQ(callbacks.GetCount(), CallbackArray<void(int32_t)>::kMaxCallback);
    size_t refusals = 0;
    for (const LogCapture::Entry& entry : log.Entries())
        refusals += entry.m_Message == "Callback registration failed. Increase kMaxCallback." ? 1 : 0;
    // Attempts minus free places. With a capacity of 64 and nothing registered before, 62 places
    // are free, so 64 attempts give 2 refusals.
    EXPECT_EQ(refusals, kFill - (CallbackArray<void(int32_t)>::kMaxCallback - before - 2));
    // Includes the callbacks that were refused; removing an unknown one changes nothing, so the
    // count still returns to its start.
    UnregisterMany(std::make_index_sequence<kFill>());
    Graphics().UnregisterDeviceEventCallback(&Seen<1>);
    Graphics().UnregisterDeviceEventCallback(&Seen<3>);
    EXPECT_EQ(callbacks.GetCount(), before);
}
} // namespace Nuvra
