#pragma once
// What the game-content cases of a run share: a save folder of their own
// and the run's errors besides the arena's glyph atlas.

#include "Tests/Game/Core/CoreArena.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace Game::Testing
{
// A save folder of the test's own for as long as it lives: the player's
// NUVRA_APPLICATION_ROOT points at a fresh folder under the temporary one,
// whatever other runs stored, and is put back (and the folder removed) at
// the end.
//
//   const FreshApplicationRoot root("nuvra-floor-reward");
//   const ArenaRun run = Run(&FloorRewards);
class FreshApplicationRoot
{
public:
    explicit FreshApplicationRoot(const char* prefix)
    {
        std::string folder = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(folder.data()) != nullptr)
            m_Folder = folder;
        const char* previous = std::getenv("NUVRA_APPLICATION_ROOT");
        m_HadPrevious = previous != nullptr;
        m_Previous = m_HadPrevious ? previous : "";
        if (!m_Folder.empty())
            setenv("NUVRA_APPLICATION_ROOT", m_Folder.c_str(), 1);
    }
    ~FreshApplicationRoot()
    {
        if (m_HadPrevious)
            setenv("NUVRA_APPLICATION_ROOT", m_Previous.c_str(), 1);
        else
            unsetenv("NUVRA_APPLICATION_ROOT");
        std::error_code ignored;
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder, ignored);
    }
    FreshApplicationRoot(const FreshApplicationRoot&) = delete;
    FreshApplicationRoot& operator=(const FreshApplicationRoot&) = delete;

    // False when no folder could be made (the run would share the old root).
    bool IsMade() const { return !m_Folder.empty(); }

private:
    std::string m_Folder;
    std::string m_Previous;
    bool m_HadPrevious = false;
};

// The error entries after start-up, less the arena's own: the panels' texts
// overflow its small glyph atlas ("dynamic font"), which the game's strict
// runs never do.
inline std::vector<std::string> ErrorsBesidesTheAtlas(const ArenaRun& run)
{
    std::vector<std::string> errors;
    for (const std::string& line : ErrorsAfterStartUp(run))
        if (line.find("dynamic font") == std::string::npos)
            errors.push_back(line);
    return errors;
}
} // namespace Game::Testing
