/*
 * Encodes typed tables and cells into bit streams, builds the client's query, update and remove
 * requests, and answers them on the server from tables held in memory. On the server, Update
 * drains the peer and offers each packet to the caller's handler; what that leaves goes to
 * RemoveRowsOf when a connection ended, or else to HandleRequest. Rows belong to the address and
 * port that sent them. The streams carry no field names, so each writer and its reader must keep
 * the same field order.
 */
#include "Platform/NetPeer/LightweightDatabase.h"

#include "Platform/NetPeer/Peer.h"
#include "Platform/NetPeer/StringCompressor.h"

#include <algorithm>

namespace Nuvra::Net
{
namespace
{
constexpr uint8_t kUpdateOrAdd = 1;
// The largest table a query answer carries: far more than any game lists.
constexpr uint32_t kMaxRows = 4096;
// Deserialize refuses a larger count before it allocates any columns.
constexpr uint32_t kMaxColumns = 64;

// Longer data is cut to kMaxCellBytes, the limit above which ReadBlock refuses a block, so a
// written block is never too long for its reader.
void WriteBlock(BitStream& output, const void* data, size_t size)
{
    const auto length = static_cast<uint32_t>(std::min<size_t>(size, kMaxCellBytes));
    output.Write(length);
    output.WriteBytes(data, length);
}

bool ReadBlock(BitStream& input, std::string& text)
{
    uint32_t length = 0;
    // The length is checked against the unread bits before memory is set aside: with 80 bits left,
    // a length of 100 is refused because only 10 bytes can follow. A refused length does not set
    // the stream's failed mark, so callers must go by the return value.
    if (!input.Read(length) || length > kMaxCellBytes || length > input.GetNumberOfUnreadBits() / 8)
        return false;
    text.assign(length, '\0');
    return input.ReadBytes(text.data(), length);
}

bool ReadBlock(BitStream& input, std::vector<uint8_t>& bytes)
{
    uint32_t length = 0;
    if (!input.Read(length) || length > kMaxCellBytes || length > input.GetNumberOfUnreadBits() / 8)
        return false;
    // A length of 0 is valid and gives an empty vector; ReadBits then returns true before it
    // touches the output pointer.
    bytes.assign(length, 0);
    return input.ReadBytes(bytes.data(), length);
}

bool IsColumnType(uint8_t type)
{
    // Treats kDatabaseBinary as the highest valid value, so a type added after it needs this bound
    // moved. Type bytes from the network pass through here before they are cast to the enum.
    return type <= kDatabaseBinary;
}

// Writes the fields shared by the requests, in the order HandleRequest reads them. A null tag
// leaves no trace in the stream; the reader knows from the message ID whether to expect one.
BitStream RequestHeader(DatabaseMessageID id, const std::string& table, const VersionTag* tag)
{
    BitStream stream;
    stream.Write(static_cast<uint8_t>(id));
    if (tag != nullptr)
        stream.WriteBytes(tag->data(), tag->size());
    EncodeString(table, kMaxDatabaseText, stream);
    stream.Write(false); // no password
    return stream;
}

bool SendRequest(Peer& peer, const BitStream& stream, const SystemAddress& server)
{
    return peer.Send(stream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server, false);
}
} // namespace

// The type is not written with the cell, so the reader must already know it, from the table's
// column list or from the type byte in a row update. An empty cell costs a single bit.
void WriteCell(BitStream& output, DatabaseColumnType type, const DatabaseCell& cell)
{
    output.Write(cell.isEmpty);
    if (cell.isEmpty)
        return;
    switch (type)
    {
    case kDatabaseNumeric:
        output.Write(cell.numeric);
        break;
    case kDatabaseText:
        WriteBlock(output, cell.text.data(), cell.text.size());
        break;
    case kDatabaseBinary:
        WriteBlock(output, cell.bytes.data(), cell.bytes.size());
        break;
    }
}

bool ReadCell(BitStream& input, DatabaseColumnType type, DatabaseCell& cell)
{
    cell.Clear();
    bool empty = true;
    if (!input.Read(empty))
        return false;
    if (empty)
        return true;
    // Set before the value is read, so after a failed read the cell is marked as filled without a
    // complete value. The callers here drop their partly read data in that case.
    cell.isEmpty = false;
    switch (type)
    {
    case kDatabaseNumeric:
        return input.Read(cell.numeric);
    case kDatabaseText:
        return ReadBlock(input, cell.text);
    case kDatabaseBinary:
        return ReadBlock(input, cell.bytes);
    }
    // Reached only with a type outside the three above; the callers here check type bytes with
    // IsColumnType first.
    return false;
}

void DatabaseTable::Serialize(BitStream& output) const
{
    output.Write(static_cast<uint32_t>(columns.size()));
    for (const DatabaseColumn& column : columns)
    {
        EncodeString(column.name, kMaxColumnName, output);
        output.Write(static_cast<uint8_t>(column.type));
    }
    output.Write(static_cast<uint32_t>(rows.size()));
    for (const DatabaseRow& row : rows)
    {
        output.Write(row.id);
        // Each row must carry exactly one cell per column, because the reader counts on it. A row
        // with fewer cells is padded with empty ones, and cells beyond the last column are not
        // sent.
        for (size_t i = 0; i < columns.size(); ++i)
            WriteCell(output, columns[i].type, i < row.cells.size() ? row.cells[i] : DatabaseCell());
    }
}

bool DatabaseTable::Deserialize(BitStream& input)
{
    // The old contents go first and the new ones are built in local vectors, so a failed read
    // leaves the table empty, not half filled.
    columns.clear();
    rows.clear();
    uint32_t columnCount = 0;
    // A column takes at least its name's count and its type byte.
    if (!input.Read(columnCount) || columnCount > kMaxColumns || columnCount > input.GetNumberOfUnreadBits() / 9)
        return false;
    std::vector<DatabaseColumn> readColumns(columnCount);
    for (DatabaseColumn& column : readColumns)
    {
        uint8_t type = 0;
        if (!DecodeString(column.name, kMaxColumnName, input) || !input.Read(type) || !IsColumnType(type))
            return false;
        column.type = static_cast<DatabaseColumnType>(type);
    }
    uint32_t rowCount = 0;
    // A row takes at least its identifier and one bit per cell.
    const uint32_t rowBits = 32 + columnCount;
    // With 8 columns a row needs at least 40 bits, so 400 unread bits allow at most 10 rows. This
    // ties the allocation below to the size of the message; rowBits is at least 32, so the
    // division is always defined.
    if (!input.Read(rowCount) || rowCount > kMaxRows || rowCount > input.GetNumberOfUnreadBits() / rowBits)
        return false;
    std::vector<DatabaseRow> readRows(rowCount);
    for (DatabaseRow& row : readRows)
    {
        if (!input.Read(row.id))
            return false;
        row.cells.resize(columnCount);
        for (uint32_t i = 0; i < columnCount; ++i)
        {
            if (!ReadCell(input, readColumns[i].type, row.cells[i]))
                return false;
        }
    }
    columns = std::move(readColumns);
    rows = std::move(readRows);
    return true;
}

bool LightweightDatabaseClient::QueryTable(Peer& peer, const std::string& table, const VersionTag& tag,
                                           const SystemAddress& server) const
{
    BitStream stream = RequestHeader(ID_DATABASE_QUERY_REQUEST, table, &tag);
    // HandleRequest refuses a query that ends before these three bytes, so they are sent even
    // though they are zero.
    stream.Write(uint8_t(0)); // column subset
    stream.Write(uint8_t(0)); // filters
    stream.Write(uint8_t(0)); // row IDs
    return SendRequest(peer, stream, server);
}

bool LightweightDatabaseClient::UpdateRow(Peer& peer, const std::string& table, const VersionTag& tag,
                                          const uint32_t* rowID, const std::vector<DatabaseCellUpdate>& cells,
                                          const SystemAddress& server) const
{
    BitStream stream = RequestHeader(ID_DATABASE_UPDATE_ROW, table, &tag);
    stream.Write(kUpdateOrAdd);
    // Without a row ID the server picks the sender's own row in the table, or adds one.
    stream.Write(rowID != nullptr);
    if (rowID != nullptr)
        stream.Write(*rowID);
    // The count travels in one byte, and the loop stops at the same 255 so that count and cells
    // agree. Of 300 cells, the first 255 are sent and the rest are dropped.
    stream.Write(static_cast<uint8_t>(std::min<size_t>(cells.size(), 255)));
    for (size_t i = 0; i < cells.size() && i < 255; ++i)
    {
        EncodeString(cells[i].columnName, kMaxColumnName, stream);
        stream.Write(static_cast<uint8_t>(cells[i].columnType));
        WriteCell(stream, cells[i].columnType, cells[i].cell);
    }
    return SendRequest(peer, stream, server);
}

bool LightweightDatabaseClient::RemoveRow(Peer& peer, const std::string& table, uint32_t rowID,
                                          const SystemAddress& server) const
{
    // A remove request carries no version tag, and HandleRequest does not try to read one for this
    // ID.
    BitStream stream = RequestHeader(ID_DATABASE_REMOVE_ROW, table, nullptr);
    stream.Write(rowID);
    return SendRequest(peer, stream, server);
}

// --- The server side -----------------------------------------------------------

std::vector<DatabaseColumn> MasterServerHostColumns()
{
    // Updates are matched against these by exact name and type. Published through TableFor, they
    // follow its four leading columns, so "NAT" lands at index 4 and "Comment" at index 11.
    return {{"NAT", kDatabaseNumeric},          {"Game name", kDatabaseText},    {"Connected players", kDatabaseNumeric},
            {"Player limit", kDatabaseNumeric}, {"Password protected", kDatabaseNumeric},
            {"IP address", kDatabaseBinary},    {"Port", kDatabaseNumeric},      {"Comment", kDatabaseText}};
}

LightweightDatabaseServer::LightweightDatabaseServer(Peer& peer, std::vector<DatabaseColumn> published)
    : m_Peer(peer), m_Published(std::move(published))
{
}

// Creates the table on first use. Only row updates come through here; queries and removals look
// the name up with find, so they do not create tables.
DatabaseTable& LightweightDatabaseServer::TableFor(const std::string& name)
{
    DatabaseTable& table = m_Tables[name];
    if (table.columns.empty())
    {
        table.columns = {{"System address", kDatabaseText},
                         {"System port", kDatabaseNumeric},
                         {"Row ID", kDatabaseNumeric},
                         {"Last update", kDatabaseNumeric}};
        table.columns.insert(table.columns.end(), m_Published.begin(), m_Published.end());
        // The GUID text follows the published columns at its fixed place.
        table.columns.resize(std::max(table.columns.size(), kGUIDColumn));
        // The resize above pads with default columns, so as long as the leading and published
        // columns number no more than kGUIDColumn, this one lands at exactly that index, where
        // HandleRequest stores the GUID.
        table.columns.push_back({"GUID", kDatabaseText});
    }
    return table;
}

void LightweightDatabaseServer::RemoveRowsOf(const SystemAddress& host)
{
    for (auto& [name, table] : m_Tables)
    {
        // The same ownership test as ownedBy in HandleRequest; the two must change together. Cells
        // 0 and 1 exist because HandleRequest sizes a new row to the table's columns and fills
        // both.
        std::erase_if(table.rows, [&](const DatabaseRow& row) {
            return row.cells[0].text == host.ToString(false) &&
                   static_cast<uint16_t>(row.cells[1].numeric) == host.port;
        });
    }
}

void LightweightDatabaseServer::Update(const std::function<bool(const Packet&)>& onPacket)
{
    while (Packet* packet = m_Peer.Receive())
    {
        // A packet the handler takes skips everything below except the release. That includes
        // disconnect notices, whose sender's rows then stay in the tables.
        const bool taken = onPacket && onPacket(*packet);
        if (!taken && packet->length > 0)
        {
            if (packet->data[0] == ID_DISCONNECTION_NOTIFICATION || packet->data[0] == ID_CONNECTION_LOST)
                RemoveRowsOf(packet->systemAddress);
            else
                HandleRequest(*packet);
        }
        // Runs for each packet, taken or not, and must come last: HandleRequest reads the packet's
        // bytes in place, without a copy.
        m_Peer.DeallocatePacket(packet);
    }
}

// Returns false for an unknown ID or a message that ends early or does not decode, and true once a
// request was dealt with, even if it was refused or changed nothing.
bool LightweightDatabaseServer::HandleRequest(const Packet& packet)
{
    BitStream in(packet.data, packet.length, false);
    uint8_t id = 0;
    if (!in.Read(id))
        return false;
    VersionTag tag{};
    // Reading a tag for a remove request would swallow the start of its table name.
    if (id == ID_DATABASE_QUERY_REQUEST || id == ID_DATABASE_UPDATE_ROW)
    {
        if (!in.ReadBytes(tag.data(), tag.size()))
            return false;
    }
    else if (id != ID_DATABASE_REMOVE_ROW)
        return false;
    std::string tableName;
    bool hasPassword = false;
    if (!DecodeString(tableName, kMaxDatabaseText, in) || !in.Read(hasPassword))
        return false;
    if (hasPassword)
    {
        // This server keeps no passwords: a request naming one is refused.
        BitStream answer;
        answer.Write(static_cast<uint8_t>(ID_DATABASE_INCORRECT_PASSWORD));
        m_Peer.Send(answer, HIGH_PRIORITY, RELIABLE_ORDERED, 0, packet.systemAddress, false);
        return true;
    }

    if (id == ID_DATABASE_QUERY_REQUEST)
    {
        uint8_t subset = 0, filters = 0, rowIDs = 0;
        if (!in.Read(subset) || !in.Read(filters) || !in.Read(rowIDs))
            return false;
        BitStream answer;
        const auto found = m_Tables.find(tableName);
        if (found == m_Tables.end())
            answer.Write(static_cast<uint8_t>(ID_DATABASE_UNKNOWN_TABLE));
        else
        {
            answer.Write(static_cast<uint8_t>(ID_DATABASE_QUERY_REPLY));
            found->second.Serialize(answer);
        }
        m_Peer.Send(answer, HIGH_PRIORITY, RELIABLE_ORDERED, 0, packet.systemAddress, false);
        return true;
    }

    const std::string hostText = packet.systemAddress.ToString(false);
    // Ownership comes from the address the packet arrived from, not from its contents. Two hosts
    // at one address with ports 25000 and 25001 own separate rows.
    auto ownedBy = [&](const DatabaseRow& row) {
        return row.cells[0].text == hostText && static_cast<uint16_t>(row.cells[1].numeric) == packet.systemAddress.port;
    };
    if (id == ID_DATABASE_REMOVE_ROW)
    {
        uint32_t rowID = 0;
        if (!in.Read(rowID))
            return false;
        const auto found = m_Tables.find(tableName);
        if (found != m_Tables.end())
            std::erase_if(found->second.rows,
                          [&](const DatabaseRow& row) { return row.id == rowID && ownedBy(row); });
        return true;
    }

    uint8_t mode = 0;
    bool hasRowID = false;
    uint32_t rowID = 0;
    uint8_t cellCount = 0;
    // The row ID is read only when its flag is set; otherwise the next byte is already the cell
    // count.
    if (!in.Read(mode) || !in.Read(hasRowID) || (hasRowID && !in.Read(rowID)) || !in.Read(cellCount))
        return false;
    // The count is a single byte, so at most 255 entries are allocated before their contents have
    // been read.
    std::vector<DatabaseCellUpdate> updates(cellCount);
    for (DatabaseCellUpdate& update : updates)
    {
        uint8_t type = 0;
        if (!DecodeString(update.columnName, kMaxColumnName, in) || !in.Read(type) || !IsColumnType(type))
            return false;
        update.columnType = static_cast<DatabaseColumnType>(type);
        if (!ReadCell(in, update.columnType, update.cell))
            return false;
    }

    // Reached only after the whole request has been parsed, so a malformed update creates neither
    // a table nor a row.
    DatabaseTable& table = TableFor(tableName);
    // The row named, or else this host's row of the table: a host keeps one.
    auto row = std::find_if(table.rows.begin(), table.rows.end(),
                            [&](const DatabaseRow& candidate) {
                                return ownedBy(candidate) && (!hasRowID || candidate.id == rowID);
                            });
    // Also true when the request names an ID that is unknown or belongs to another host; the new
    // row then gets a fresh ID, not the requested one.
    const bool added = row == table.rows.end();
    if (added)
    {
        DatabaseRow fresh;
        // One counter serves all tables, so rows in different tables do not share an ID unless it
        // wraps.
        fresh.id = m_NextRowID++;
        fresh.cells.resize(table.columns.size());
        fresh.cells[0].SetText(hostText);
        fresh.cells[1].SetNumeric(packet.systemAddress.port);
        fresh.cells[2].SetNumeric(fresh.id);
        table.rows.push_back(std::move(fresh));
        // push_back may move the rows and invalidate the old iterator, so it is taken again from
        // the end.
        row = table.rows.end() - 1;
    }
    // Dividing by 1000.0 keeps the fraction: 1500 is stored as 1.5.
    row->cells[3].SetNumeric(static_cast<double>(GetTimeMS()) / 1000.0);
    row->cells[kGUIDColumn].SetText(packet.guid.ToString());
    for (const DatabaseCellUpdate& update : updates)
    {
        // Columns below kOwnColumns and the GUID column are out of an update's reach. A cell whose
        // name or type matches no column is ignored, columns not named keep their value, and of
        // two updates for the same column the later one wins.
        for (size_t i = kOwnColumns; i < kGUIDColumn; ++i)
        {
            if (table.columns[i].name == update.columnName && table.columns[i].type == update.columnType)
                row->cells[i] = update.cell;
        }
    }
    // Runs for new and changed rows alike, after the cells are stored and before a new row's ID is
    // sent.
    if (m_OnRowStored)
        m_OnRowStored(tableName, *row);
    // Only a new row is answered. The ID sent here is the one the host passes later to name this
    // row in an update or a removal.
    if (added)
    {
        BitStream answer;
        answer.Write(static_cast<uint8_t>(ID_MASTER_SERVER_IDENTIFIER));
        answer.Write(row->id);
        m_Peer.Send(answer, HIGH_PRIORITY, RELIABLE_ORDERED, 0, packet.systemAddress, false);
    }
    return true;
}

bool LightweightDatabaseServer::SendText(const SystemAddress& target, const std::string& text) const
{
    BitStream message;
    message.Write(static_cast<uint8_t>(ID_MASTER_SERVER_MESSAGE));
    // The text goes out as a 32-bit byte count and the raw bytes, with no terminator: "Hi" makes a
    // message of 1 + 4 + 2 = 7 bytes. Unlike WriteBlock, nothing is cut to kMaxCellBytes.
    message.Write(static_cast<uint32_t>(text.size()));
    message.WriteBytes(text.data(), text.size());
    return m_Peer.Send(message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, target, false);
}

bool LightweightDatabaseServer::SendRedirect(const SystemAddress& target, const SystemAddress& masterServer,
                                             const SystemAddress& facilitator) const
{
    BitStream message;
    message.Write(static_cast<uint8_t>(ID_MASTER_SERVER_REDIRECT));
    for (const SystemAddress* address : {&masterServer, &facilitator})
    {
        // The address travels with its bits inverted, so the receiver has to invert it again: a
        // 32-bit 0x0100007F is sent as 0xFEFFFF80. The port is sent as it is, and the master
        // server comes before the facilitator.
        message.Write(~address->binaryAddress);
        message.Write(address->port);
    }
    return m_Peer.Send(message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, target, false);
}
} // namespace Nuvra::Net
