/*
 * Splices program sources into a shader text in one pass: each marker is parsed, its source
 * becomes a binary record, and the record's index takes the marker's place in the output. The
 * records then go behind a count and an offset table into one blob, which is compressed as a
 * whole. Text indices and table rows agree because both follow the order in which the markers
 * appear. Listing the sources uses the same marker parser, so a caller can learn which names to
 * supply before packing.
 */
#include "Runtime/Shaders/ShaderPacker.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Services/GpuProgramBlob.h"
#include "Runtime/Files/Compression/CompressionType.h"
#include "Runtime/Files/Compression/ICompressor.h"
#include "Runtime/Shaders/GpuProgramTypes.h"

#include <cstring>
#include <sstream>

namespace Nuvra::ShaderPacker
{
namespace
{
constexpr const char* kMarker = "$PROGRAM(";

// Writes the low byte first by shifting, so the result does not depend on the host's byte order:
// 0x01020304 becomes 04 03 02 01.
void Word(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The length word holds the unpadded size, and zeros then bring the buffer to a multiple of four.
// A record consists of words and padded strings, so each field starts aligned: "abcde" takes 4 + 5
// + 3 = 12 bytes. There is no terminator.
void String(std::vector<uint8_t>& out, const std::string& text)
{
    Word(out, static_cast<uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    while (out.size() % 4 != 0)
        out.push_back(0);
}

std::string Trim(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t\r\n");
    // Blank text has no first character to keep, and substr would throw if it were given npos as
    // its start.
    if (begin == std::string::npos)
        return std::string();
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// A record of code with keywords and no declared parameters (the device
// finds them in the program).
std::vector<uint8_t> MakeRecord(uint32_t programType, const std::vector<std::string>& keywords,
                                const std::string& code)
{
    std::vector<uint8_t> record;
    Word(record, kGpuProgramBlobMagic);
    Word(record, programType);
    Word(record, 0);
    Word(record, 0);
    Word(record, 0);
    // The count comes first because the strings vary in length: a reader has to step over each of
    // them to reach the code.
    Word(record, static_cast<uint32_t>(keywords.size()));
    for (const std::string& keyword : keywords)
        String(record, keyword);
    String(record, code);
    Word(record, 0); // extra sources
    Word(record, 0); // channel bindings
    Word(record, 0); // parameter scopes
    Word(record, 0); // resources
    return record;
}

// The variant's keywords as macros, so one source serves every variant:
// after the "#version" line, which must stay first.
std::string DefineKeywords(const std::string& code, const std::vector<std::string>& keywords)
{
    if (keywords.empty())
        return code;
    std::string defines;
    for (const std::string& keyword : keywords)
        defines += "#define " + keyword + " 1\n";
    size_t at = 0;
    if (code.compare(0, 8, "#version") == 0)
    {
        const size_t end = code.find('\n');
        // The macros go just past the directive's newline: for "#version 300 es\n" the newline is
        // at 15, so at becomes 16. Code that does not begin with the directive keeps at 0.
        at = end == std::string::npos ? code.size() : end + 1;
        // Code that ends on the directive itself needs a newline first, or the first macro would
        // join the "#version" line.
        if (end == std::string::npos)
            defines.insert(0, "\n");
    }
    return code.substr(0, at) + defines + code.substr(at);
}

struct Marker
{
    uint32_t m_Type = 0;
    std::string m_Source;
    std::vector<std::string> m_Keywords;
};

// Splits the body at commas and the third part at blanks, so a fourth comma part is an error while
// further keywords are not. getline yields nothing after a final comma, so "gles3, a.vert," still
// counts as two parts.
bool ParseMarker(const std::string& body, Marker& marker, std::string& error)
{
    std::vector<std::string> parts;
    std::stringstream stream(body);
    for (std::string part; std::getline(stream, part, ',');)
        parts.push_back(Trim(part));
    if (parts.size() < 2 || parts.size() > 3)
    {
        error = "malformed program marker '" + body + "'";
        return false;
    }
    if (parts[0] == "gles")
        marker.m_Type = kGpuProgramGLES;
    else if (parts[0] == "gles3")
        marker.m_Type = kGpuProgramGLES3;
    else if (parts[0] == "gles31")
        marker.m_Type = kGpuProgramGLES31;
    else
    {
        error = "unknown program level '" + parts[0] + "'";
        return false;
    }
    marker.m_Source = parts[1];
    if (parts.size() == 3)
    {
        std::stringstream words(parts[2]);
        for (std::string keyword; words >> keyword;)
            marker.m_Keywords.push_back(keyword);
    }
    return true;
}

} // namespace

// On failure packed may already hold part of the text, so its fields mean something only after a
// true result.
bool PackShader(const std::string& text, const std::map<std::string, std::string>& sources, PackedShader& packed,
                std::string& error)
{
    packed = PackedShader();
    std::vector<std::vector<uint8_t>> records;
    // Everything in text before this position has been dealt with, and the next search starts
    // here.
    size_t copied = 0;
    for (size_t at = text.find(kMarker); at != std::string::npos; at = text.find(kMarker, copied))
    {
        const size_t bodyStart = at + std::strlen(kMarker);
        // The body ends at the first ')', so a source name or keyword cannot contain one.
        const size_t end = text.find(')', bodyStart);
        if (end == std::string::npos)
        {
            error = "unterminated program marker";
            return false;
        }
        Marker marker;
        if (!ParseMarker(text.substr(bodyStart, end - bodyStart), marker, error))
            return false;
        const auto source = sources.find(marker.m_Source);
        if (source == sources.end())
        {
            error = "missing program source '" + marker.m_Source + "'";
            return false;
        }
        packed.m_Text.append(text, copied, at - copied);
        // The index is the record count before this record is added, so the first marker becomes
        // "GpuProgramIndex 0". Adding the record first would shift every index by one.
        packed.m_Text += "GpuProgramIndex " + std::to_string(records.size());
        records.push_back(MakeRecord(marker.m_Type, marker.m_Keywords, DefineKeywords(source->second, marker.m_Keywords)));
        copied = end + 1;
    }
    // Copies what follows the last marker. A text without markers passes through whole, and its
    // blob holds just a count of 0.
    packed.m_Text.append(text, copied, std::string::npos);

    // The blob: the count, an (offset, size) row per record, the records.
    std::vector<uint8_t> blob;
    Word(blob, static_cast<uint32_t>(records.size()));
    // Offsets count from the start of the uncompressed blob, past the count and the 8-byte rows.
    // Two records of 40 and 60 bytes give the rows (20, 40) and (60, 60).
    uint32_t offset = 4 + 8 * static_cast<uint32_t>(records.size());
    for (const auto& record : records)
    {
        Word(blob, offset);
        Word(blob, static_cast<uint32_t>(record.size()));
        offset += static_cast<uint32_t>(record.size());
    }
    for (const auto& record : records)
        blob.insert(blob.end(), record.begin(), record.end());

    ICompressor* compressor = CreateCompressor(kCompressionLz4, kMemTempAlloc);
    if (compressor == nullptr)
    {
        error = "no LZ4 compressor";
        return false;
    }
    // Data that does not compress grows a little under LZ4, by about one byte in 255 plus a small
    // constant: 1000 bytes get a buffer of 1000 + 3 + 64 = 1067.
    packed.m_CompressedBlob.resize(blob.size() + blob.size() / 255 + 64);
    // Goes in as the buffer's capacity and is used afterwards as the compressed size.
    size_t written = packed.m_CompressedBlob.size();
    const bool compressed = compressor->CompressMemory(blob.data(), blob.size(), packed.m_CompressedBlob.data(),
                                                       written, 5);
    // Deleted before the result is looked at, so that the failure path releases it too.
    NUVRA_DELETE(compressor, kMemTempAlloc);
    if (!compressed)
    {
        error = "the sub-program blob did not compress";
        return false;
    }
    packed.m_CompressedBlob.resize(written);
    packed.m_DecompressedSize = static_cast<uint32_t>(blob.size());
    return true;
}

std::vector<std::string> ListProgramSources(const std::string& text)
{
    std::vector<std::string> names;
    // Resumes one character past the marker's start, so a malformed or unterminated marker is
    // skipped without hiding the ones after it.
    for (size_t at = text.find(kMarker); at != std::string::npos; at = text.find(kMarker, at + 1))
    {
        const size_t end = text.find(')', at);
        Marker marker;
        std::string ignored;
        if (end != std::string::npos &&
            ParseMarker(text.substr(at + std::strlen(kMarker), end - at - std::strlen(kMarker)), marker, ignored))
            names.push_back(marker.m_Source);
    }
    return names;
}
} // namespace Nuvra::ShaderPacker
