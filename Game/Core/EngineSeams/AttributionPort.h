#pragma once
// AttributionPort: the game's reach to the install-attribution client of
// handheld platforms, which is handed its developer key and application
// identifier once and told of the launch. This system has no attribution
// client, so the null port sends nothing; tests install a recording fake.

namespace System
{
class String;
}

namespace Game
{
class AttributionPort
{
public:
    virtual ~AttributionPort() = default;
    virtual void Configure(System::String* developerKey, System::String* applicationId) {}
    virtual void ReportLaunch() {}
};
AttributionPort& GetAttributionPort();
AttributionPort* SetAttributionPort(AttributionPort* port);
} // namespace Game
