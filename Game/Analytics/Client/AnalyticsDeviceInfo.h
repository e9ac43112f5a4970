#pragma once
// The player's and the session's identity: the user id is the device's
// vendor identifier, else a hash of the first hardware address, else the
// engine's device identifier (or, in custom-id mode, whatever the game
// sets); the session id is a random GUID, new on resume when the settings
// say so.

#include <optional>
#include <string>

namespace Game
{
class AnalyticsDeviceInfo
{
public:
    static constexpr const char* kNoVendorMarker = "OLD";
    static constexpr size_t kVendorPrefixLength = 7; // "VENDOR-"

    const std::string& get_UserId();
    void set_UserId(std::string id) { userId = std::move(id); }
    const std::string& get_SessionId();
    // Null makes a new one.
    void set_SessionId(const std::optional<std::string>& id);
    static std::string NewSessionId();
    std::string ResolveDeviceId();
    // SHA-1 of the text's UTF-8 bytes, 40 upper-case hexadecimal digits.
    static std::string HashHardwareAddress(const std::string& text);
    void OnResume(bool paused);
    static std::optional<std::string> QueryVendorId();

private:
    std::string userId;
    std::optional<std::string> sessionId;
};
} // namespace Game
