#pragma once
// ServiceSlot: where a later module installs its implementation of an
// interface that a lower library calls (the scripting bridge, the persistent
// manager, the scene manager, platform modules not built yet). Until
// something is installed, and again after it is taken out, the slot answers
// its fallback, a "null" implementation, so callers never test for absence.
//
//   NullSpriteQuery s_NullQuery;
//   constinit ServiceSlot<SpriteQuery> s_Query(s_NullQuery);
//   SpriteQuery& GetSpriteQuery() { return s_Query.Get(); }
//   SpriteQuery* SetSpriteQuery(SpriteQuery* query) { return s_Query.Install(query); }
//
// The slot is constant-initialised, so a static initialiser anywhere may ask
// it. Not synchronised: installing happens at start-up or in a test's
// set-up, while nothing else asks the slot.

namespace Nuvra
{
template <class Interface>
class ServiceSlot
{
public:
    constexpr explicit ServiceSlot(Interface& fallback) : m_Fallback(&fallback) {}
    ServiceSlot(const ServiceSlot&) = delete;
    ServiceSlot& operator=(const ServiceSlot&) = delete;

    Interface& Get() const { return m_Installed != nullptr ? *m_Installed : *m_Fallback; }
    bool IsInstalled() const { return m_Installed != nullptr; }

    // Installs an implementation (null: back to the fallback); answers the
    // one it replaces, null when the fallback was answering.
    Interface* Install(Interface* implementation)
    {
        Interface* previous = m_Installed;
        m_Installed = implementation;
        return previous;
    }

private:
    Interface* m_Fallback;
    Interface* m_Installed = nullptr;
};
} // namespace Nuvra
