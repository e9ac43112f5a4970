/*
 * Picks the upgrade pool objects out of a project and tests the layouts they hold against the
 * rules by which the build places nodes. CheckGameContent drives the work: ReadNodes settles the
 * JSON's shape first, so that CheckLayout deals with plain slots and links. The first broken rule
 * ends the whole check, and Fail turns its message into an error that names document, object and
 * field. The project itself is only read.
 */
#include "Tools/DataWriter/GameContentChecks.h"

#include "Tools/DataWriter/ContentProject.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Nuvra::DataWriter
{
namespace
{
using nlohmann::json;

constexpr const char* kUpgradePoolScript = "Game.UpgradePool";
constexpr const char* kLayoutFields[] = {"kind3Layout", "kind4Layout", "kind2Layout"};
// Has to match an entry of kLayoutFields exactly, or the grid rules would not run for any layout.
constexpr const char* kGroupedLayout = "kind2Layout";
// Six rows of kRowWidth slots. The error text in CheckLayout spells these numbers out and has to
// change with them.
constexpr int32_t kGroupedSlots = 24;
constexpr int32_t kRowWidth = 4;

struct LayoutNode
{
    int32_t m_Slot = 0;
    // The first entry is the prerequisite. The number of entries also ranks the node in
    // PlacedBefore, so adding a link can move it behind nodes that name it.
    std::vector<int32_t> m_Links;
};

// Expects m_Document to be a valid index into the project's documents. The result is false in
// every case, for use in a return statement.
bool Fail(const ContentProject& project, const ContentObject& object, const std::string& field,
          const std::string& message, BuildError& error)
{
    error.m_Document = project.GetDocuments()[static_cast<size_t>(object.m_Document)].m_Path;
    error.m_Object = object.m_ID;
    error.m_Field = "fields." + field;
    error.m_Message = message;
    return false;
}

// The nodes as written; false (with the error) for a node that is not an
// object with an integer slot and an integer link list.
bool ReadNodes(const json& nodes, std::vector<LayoutNode>& out, std::string& message)
{
    for (const json& node : nodes)
    {
        if (!node.is_object() || !node.contains("slot") || !node["slot"].is_number_integer())
        {
            message = "a layout node needs an integer \"slot\"";
            return false;
        }
        LayoutNode read;
        read.m_Slot = node["slot"].get<int32_t>();
        // Links may be left out; the node then has no prerequisite and comes before every node
        // that has links.
        if (node.contains("links"))
        {
            if (!node["links"].is_array())
            {
                message = "the links of slot " + std::to_string(read.m_Slot) + " are not a list";
                return false;
            }
            for (const json& link : node["links"])
            {
                if (!link.is_number_integer())
                {
                    message = "the links of slot " + std::to_string(read.m_Slot) + " hold something other than slots";
                    return false;
                }
                read.m_Links.push_back(link.get<int32_t>());
            }
        }
        out.push_back(read);
    }
    return true;
}

// The order the build places nodes in: fewer links first, then lower slots.
bool PlacedBefore(const LayoutNode& a, const LayoutNode& b)
{
    if (a.m_Links.size() != b.m_Links.size())
        return a.m_Links.size() < b.m_Links.size();
    return a.m_Slot < b.m_Slot;
}

bool CheckLayout(const std::vector<LayoutNode>& nodes, bool grouped, std::string& message)
{
    // Points into nodes, which therefore must not change while the map is in use.
    std::map<int32_t, const LayoutNode*> bySlot;
    for (const LayoutNode& node : nodes)
    {
        if (!bySlot.emplace(node.m_Slot, &node).second)
        {
            message = "slot " + std::to_string(node.m_Slot) + " stands twice in the layout";
            return false;
        }
    }
    // A second pass, because a prerequisite may stand later in the document than the node naming
    // it; every slot has to be in the map first.
    for (const LayoutNode& node : nodes)
    {
        if (node.m_Links.empty())
            continue;
        const int32_t prerequisite = node.m_Links.front();
        const auto found = bySlot.find(prerequisite);
        if (found == bySlot.end())
        {
            message = "slot " + std::to_string(node.m_Slot) + " names prerequisite slot " +
                      std::to_string(prerequisite) + ", which the layout lacks";
            return false;
        }
        // Say slot 5 has the one link 2. Slot 2 passes with no links (0 < 1) or with one (a tie,
        // and 2 < 5), but fails with two. A node naming itself fails as well, since neither number
        // is lower. As every prerequisite comes strictly earlier, a chain of them cannot form a
        // loop.
        if (!PlacedBefore(*found->second, node))
        {
            message = "slot " + std::to_string(node.m_Slot) + " names prerequisite slot " +
                      std::to_string(prerequisite) + ", which comes after it";
            return false;
        }
    }
    if (!grouped)
        return true;
    for (int32_t slot = 0; slot < kGroupedSlots; ++slot)
    {
        const auto found = bySlot.find(slot);
        if (found == bySlot.end())
        {
            message = "the grid of six rows of four lacks slot " + std::to_string(slot);
            return false;
        }
        // Second slot of each row: 1, 5, 9, 13, 17 and 21.
        if (slot % kRowWidth == 1 && found->second->m_Links.empty())
        {
            message = "slot " + std::to_string(slot) + " carries its row's marker and needs links";
            return false;
        }
    }
    return true;
}
} // namespace

bool CheckGameContent(const ContentProject& project, BuildError& error)
{
    for (const ContentObject& object : project.GetObjects())
    {
        if (object.m_Script != kUpgradePoolScript || object.m_Fields == nullptr || !object.m_Fields->is_object())
            continue;
        for (const char* field : kLayoutFields)
        {
            if (!object.m_Fields->contains(field))
                continue;
            const json& layout = (*object.m_Fields)[field];
            // A layout that is null or has no "nodes" holds nothing to test and is passed over
            // without an error.
            if (!layout.is_object() || !layout.contains("nodes"))
                continue;
            if (!layout["nodes"].is_array())
                return Fail(project, object, std::string(field) + ".nodes", "the nodes are not a list", error);
            // Fresh for each field, since ReadNodes appends to the list it is given.
            std::vector<LayoutNode> nodes;
            std::string message;
            // CheckLayout runs only when every node was read; whichever of the two fails has
            // filled message. The field becomes a std::string so that text is compared, not
            // pointers.
            if (!ReadNodes(layout["nodes"], nodes, message) ||
                !CheckLayout(nodes, std::string(field) == kGroupedLayout, message))
                return Fail(project, object, std::string(field) + ".nodes", message, error);
        }
    }
    return true;
}
} // namespace Nuvra::DataWriter
