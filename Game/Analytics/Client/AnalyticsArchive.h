#pragma once
// The offline archive: batches the client could not send while it
// believed it was offline, one line each ("<Category> <body>"), in a file
// of the persistent data folder capped at the settings' size; read back
// as queued items, and deleted, once the client is online again.
//
// The file is outside data: its size is checked before it is read, lines
// that are not a known category and a JSON array of tables are skipped.

#include "Game/Analytics/Client/Item.h"

#include <cstdint>
#include <string>

namespace Game
{
class AnalyticsArchive
{
public:
    static constexpr const char* kFileName = "analytics-archive.txt";
    // A file beyond this is no archive this client wrote: it is deleted
    // unread.
    static constexpr int64_t kMaxReadBytes = 64ll * 1024 * 1024;

    std::string fileName = kFileName;

    std::string GetPath() const;
    // False when the line would push the file over the limit (or the file
    // cannot be written).
    bool Append(const std::string& body, AnalyticsCategory category);
    ItemList ReadAll();
};
} // namespace Game
