/*
 * Keeps unsent event batches in a text file and turns them back into queued items. Append and
 * ReadAll share the path from GetPath and the line layout, so a change to what one writes must be
 * matched in what the other parses. Reading consumes the file: afterwards the returned list is the
 * only copy of the events. File system queries use the error code overloads, so a failing query
 * leads to a refusal or an empty list rather than an exception.
 */
#include "Game/Analytics/Client/AnalyticsArchive.h"

#include "Game/Analytics/Client/AnalyticsJson.h"
#include "Game/Analytics/Client/AnalyticsSdk.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace Game
{
std::string AnalyticsArchive::GetPath() const
{
    // No persistent folder: no archive, never one at the file system's root.
    const std::string folder = GetAnalyticsPlatform().GetPersistentDataPath();
    return folder.empty() ? std::string() : folder + "/" + fileName;
}

// Without settings the limit is 0, so a body with any content is refused. With a limit of 1000 and
// a file of 900 bytes, a body of 100 is accepted and one of 101 is not.
bool AnalyticsArchive::Append(const std::string& body, AnalyticsCategory category)
{
    const AnalyticsSettings* settings = AnalyticsSdk::get_Settings();
    const int64_t limit = settings != nullptr ? settings->maxArchiveSize : 0;
    const std::string path = GetPath();
    if (path.empty())
        return false;
    const int64_t bytes = static_cast<int64_t>(body.size());
    std::error_code error;
    const bool exists = std::filesystem::is_regular_file(path, error);
    if (exists)
    {
        const auto length = std::filesystem::file_size(path, error);
        // The error is tested first because a failed file_size returns the largest unsigned value,
        // which becomes -1 in the cast and would pass as a tiny file.
        if (error || static_cast<int64_t>(length) + bytes > limit)
            return false;
    }
    else if (bytes > limit)
        return false;
    std::ofstream file(path, std::ios::binary | std::ios::app);
    if (!file)
        return false;
    // The line break ends the record, so the body must not contain one: ReadAll would see two
    // broken lines.
    file << CategoryName(category) << ' ' << body << '\n';
    // A full disk shows at the flush: the batch is then not archived (a torn
    // last line is skipped when the archive is read).
    file.flush();
    return static_cast<bool>(file);
}

// Returns the items in file order, or an empty list when there is no folder or file.
ItemList AnalyticsArchive::ReadAll()
{
    ItemList result;
    const std::string path = GetPath();
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return result;
    const auto length = std::filesystem::file_size(path, error);
    if (error || static_cast<int64_t>(length) > kMaxReadBytes)
    {
        AnalyticsSdk::LogWarning("Analytics: the archive file is larger than any archive; it is deleted unread.");
        std::filesystem::remove(path, error);
        return result;
    }
    {
        // The inner block closes the stream before the file is removed below; Windows refuses to
        // delete a file that is still open this way.
        std::ifstream file(path, std::ios::binary);
        std::string line;
        // Items carry the time of this read, one value for all, not the time they were archived.
        const float now = GetAnalyticsPlatform().GetTime();
        while (std::getline(file, line))
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // Only the first space separates, so the JSON may contain more of them: 'Design
            // [{"value": 1}]' splits into "Design" and the whole array.
            const size_t space = line.find(' ');
            if (space == std::string::npos)
                continue;
            const std::optional<AnalyticsCategory> category = CategoryFromName(std::string_view(line).substr(0, space));
            if (!category)
                continue;
            // A line that is not an array of tables is skipped whole; the
            // rest of the file is still read.
            const AnalyticsValue batch = AnalyticsJson::Parse(std::string_view(line).substr(space + 1));
            if (batch.kind != AnalyticsValue::Kind::List || !batch.list)
                continue;
            // The batch is checked completely before anything is queued, so it is never taken in
            // part. An empty array passes and adds nothing.
            bool allTables = true;
            for (const AnalyticsValue& element : *batch.list)
                allTables = allTables && element.kind == AnalyticsValue::Kind::Table && element.table;
            if (!allTables)
                continue;
            for (const AnalyticsValue& element : *batch.list)
                result.push_back(Item{*category, element.table, now});
        }
    }
    // Without this the next read would queue the same events again. Skipped lines are dropped with
    // the file.
    std::filesystem::remove(path, error);
    return result;
}
} // namespace Game
