#pragma once
// The lightweight database the master server keeps its host rows in: tables
// of typed columns and rows with an identifier, their serialised form (a
// query answer carries a whole table), the client's three requests (query a
// table, update or add a row, remove a row) and the server side that
// answers them.
//
//   LightweightDatabaseClient client;
//   client.QueryTable(peer, "MyGame", kDefaultVersionTag, masterServer);
//   ...
//   DatabaseTable table;
//   BitStream answer(packet->data + 1, packet->length - 1, false);
//   if (!table.Deserialize(answer)) ... // malformed: dropped
//
//   LightweightDatabaseServer server(peer);     // a peer started to listen
//   server.Update();                           // every frame: answers requests
//
// Every count and length read from the wire is checked against the bits
// left before anything is sized from it. Main thread only.

#include "Platform/NetPeer/BitStream.h"
#include "Platform/NetPeer/PeerTypes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Nuvra::Net
{
class Peer;

enum DatabaseColumnType : uint8_t
{
    kDatabaseNumeric = 0,
    kDatabaseText = 1,
    kDatabaseBinary = 2,
};

// Message identifiers of the database and of the master server.
enum DatabaseMessageID : uint8_t
{
    ID_DATABASE_QUERY_REQUEST = 75,
    ID_DATABASE_UPDATE_ROW = 76,
    ID_DATABASE_REMOVE_ROW = 77,
    ID_DATABASE_QUERY_REPLY = 78,
    ID_DATABASE_UNKNOWN_TABLE = 79,
    ID_DATABASE_INCORRECT_PASSWORD = 80,
    ID_MASTER_SERVER_IDENTIFIER = 200,
    ID_MASTER_SERVER_REDIRECT = 201,
    ID_MASTER_SERVER_MESSAGE = 202,
};

using VersionTag = std::array<uint8_t, 3>;
inline constexpr VersionTag kDefaultVersionTag = {2, 0, 0};
inline constexpr uint32_t kMaxColumnName = 64;
// Cells and serialised tables never hold more than this many bytes of one
// text or byte value.
inline constexpr uint32_t kMaxCellBytes = 4096;

struct DatabaseCell
{
    bool isEmpty = true;
    double numeric = 0.0;
    std::string text;           // text cells
    std::vector<uint8_t> bytes; // binary cells

    void SetNumeric(double value)
    {
        Clear();
        isEmpty = false;
        numeric = value;
    }
    void SetText(std::string value)
    {
        Clear();
        isEmpty = false;
        text = std::move(value);
    }
    void SetBytes(std::vector<uint8_t> value)
    {
        Clear();
        isEmpty = false;
        bytes = std::move(value);
    }
    void Clear() { *this = DatabaseCell(); }
    friend bool operator==(const DatabaseCell&, const DatabaseCell&) = default;
};

// One cell of an update-row request: the value with its column.
struct DatabaseCellUpdate
{
    std::string columnName; // at most kMaxColumnName characters
    DatabaseColumnType columnType = kDatabaseNumeric;
    DatabaseCell cell;
};

struct DatabaseColumn
{
    std::string name;
    DatabaseColumnType type = kDatabaseNumeric;
};

struct DatabaseRow
{
    uint32_t id = 0;
    std::vector<DatabaseCell> cells; // one per column
};

struct DatabaseTable
{
    std::vector<DatabaseColumn> columns;
    std::vector<DatabaseRow> rows;

    void Serialize(BitStream& output) const;
    // False (the table left empty) for a form that does not hold together.
    bool Deserialize(BitStream& input);
};

// Writes or reads one value of the column's type.
void WriteCell(BitStream& output, DatabaseColumnType type, const DatabaseCell& cell);
bool ReadCell(BitStream& input, DatabaseColumnType type, DatabaseCell& cell);

// The client's requests, each HIGH_PRIORITY, RELIABLE_ORDERED on channel 0.
class LightweightDatabaseClient
{
public:
    bool QueryTable(Peer& peer, const std::string& table, const VersionTag& tag, const SystemAddress& server) const;
    // Update mode 1 (update the row or add it); `rowID` null: a new row.
    bool UpdateRow(Peer& peer, const std::string& table, const VersionTag& tag, const uint32_t* rowID,
                   const std::vector<DatabaseCellUpdate>& cells, const SystemAddress& server) const;
    bool RemoveRow(Peer& peer, const std::string& table, uint32_t rowID, const SystemAddress& server) const;
};

// The eight columns a host publishes, in order: NAT flag, game name,
// connected players, player limit, password flag, address slots, port and
// comment.
std::vector<DatabaseColumn> MasterServerHostColumns();

// The master server's database: a table per game type. Its rows hold four
// leading columns of the server's own (the host's address, its port, the
// row's identifier, the time of its last update), the eight columns a host
// publishes and the host's GUID text. A host changes and removes only its
// own rows; its rows go when its connection does.
class LightweightDatabaseServer
{
public:
    static constexpr size_t kOwnColumns = 4;
    static constexpr size_t kGUIDColumn = 12;

    // `published` names the columns a host fills, in their order.
    LightweightDatabaseServer(Peer& peer, std::vector<DatabaseColumn> published);
    // Takes every packet the peer holds and answers it; `onPacket` (may be
    // null) sees each packet first and may keep it from the database.
    void Update(const std::function<bool(const Packet&)>& onPacket = nullptr);
    // Handles one request; false when it is not one of the three requests
    // or does not hold together.
    bool HandleRequest(const Packet& packet);

    bool SendText(const SystemAddress& target, const std::string& text) const;
    bool SendRedirect(const SystemAddress& target, const SystemAddress& masterServer,
                      const SystemAddress& facilitator) const;

    const std::map<std::string, DatabaseTable>& GetTables() const { return m_Tables; }
    // Called with the table name and row after a row was added or changed.
    void SetRowStoredCallback(std::function<void(const std::string&, const DatabaseRow&)> callback)
    {
        m_OnRowStored = std::move(callback);
    }

private:
    DatabaseTable& TableFor(const std::string& name);
    void RemoveRowsOf(const SystemAddress& host);

    Peer& m_Peer;
    std::vector<DatabaseColumn> m_Published;
    std::map<std::string, DatabaseTable> m_Tables;
    uint32_t m_NextRowID = 1;
    std::function<void(const std::string&, const DatabaseRow&)> m_OnRowStored;
};
} // namespace Nuvra::Net
