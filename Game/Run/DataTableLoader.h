#pragma once
// The loader of the run's data tables as the game core reaches it: a
// reload for the current difficulty. The tables themselves come with the
// level data; until then the reload goes to the run services (nothing to
// reload by default, counted in tests).

namespace Game
{
class RunServices
{
public:
    virtual ~RunServices() = default;
    virtual void ReloadTables() {}
    virtual void SetBrightness(float) {}
};
RunServices& GetRunServices();
RunServices* SetRunServices(RunServices* services);

class DataTableLoader
{
public:
    static void ReloadTables() { GetRunServices().ReloadTables(); }
};
} // namespace Game
