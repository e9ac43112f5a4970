// Loading and unloading banks: the file through the low-level system's
// file hooks, the reader's checks, the sound container, the buses' channel
// groups; unloading stops and frees every instance of the bank first.

#include "Kits/EventAudio/EventInternal.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"

#include <cstring>

namespace Nuvra::EventAudio
{
namespace
{
// The what text completes a sentence that starts with the quoted path, as in: bank "x" could not
// be read.
void ReportBank(const char* path, const char* what, Result result)
{
    ErrorString(FormatString("Event audio: bank \"%s\" %s (%s)", path, what, AudioKit::ErrorText(result)).c_str());
}

// The whole file through the hooks; its header is checked against the
// file's size before the rest is read or anything allocated for it.
Result ReadBankFile(AudioKit::System& lowLevel, const char* path, uint8_t** bytesOut, size_t* sizeOut,
                    const char** fault)
{
    // The file is read through whichever hooks the low-level system currently has, not through a
    // file API of our own.
    AudioKit::FileOpenCallback open = nullptr;
    AudioKit::FileCloseCallback close = nullptr;
    AudioKit::FileReadCallback read = nullptr;
    AudioKit::FileSeekCallback seek = nullptr;
    if (const Result hooks = lowLevel.getFileSystem(&open, &close, &read, &seek); hooks != AudioKit::kResultOK)
        return hooks;
    unsigned int fileSize = 0;
    void* handle = nullptr;
    void* userData = nullptr;
    // Until the open succeeds there is no handle, so the returns up to here skip the cleanup.
    // After it, failures are kept in result so that control reaches the close.
    if (const Result opened = open(path, 0, &fileSize, &handle, &userData); opened != AudioKit::kResultOK)
        return opened;
    uint8_t header[kBankHeaderSize] = {};
    unsigned int got = 0;
    // A file under 64 bytes is not read at all: 40 bytes is a bad file at once.
    Result result = fileSize >= kBankHeaderSize ? read(handle, header, kBankHeaderSize, &got, userData)
                                                : AudioKit::kResultBadFile;
    if (result == AudioKit::kResultOK && got != kBankHeaderSize)
        result = AudioKit::kResultBadFile;
    // CheckBankHeader sets its own fault text. A short header or an early end of file gets its
    // text here, and other read errors keep their own code.
    if (result == AudioKit::kResultOK)
        result = CheckBankHeader(header, fileSize, fault);
    else if (result == AudioKit::kResultBadFile || result == AudioKit::kResultFileEOF)
    {
        *fault = "shorter than its header";
        result = AudioKit::kResultBadFile;
    }
    uint8_t* bytes = nullptr;
    if (result == AudioKit::kResultOK)
    {
        // The header check has already held fileSize to the bank limit and to the sum of its
        // sections, so this size is more than a bare claim.
        bytes = static_cast<uint8_t*>(EventAlloc(fileSize));
        if (!bytes)
            result = AudioKit::kResultMemory;
    }
    if (result == AudioKit::kResultOK)
    {
        // The hook's position is already past the header, so those bytes are copied instead of
        // read again, and reading goes on at offset 64.
        std::memcpy(bytes, header, kBankHeaderSize);
        unsigned int done = kBankHeaderSize;
        while (result == AudioKit::kResultOK && done < fileSize)
        {
            // A read may deliver less than asked. For a 1000-byte file the first request is 936
            // bytes; if 500 arrive, done is 564 and the next request is 436.
            got = 0;
            const Result step = read(handle, bytes + done, fileSize - done, &got, userData);
            done += got;
            // End of file alone does not stop the loop, since the last bytes can arrive together
            // with it. No progress or another error does, and even then a complete buffer counts
            // as success.
            if (got == 0 || (step != AudioKit::kResultOK && step != AudioKit::kResultFileEOF))
                result = done == fileSize ? AudioKit::kResultOK : AudioKit::kResultBadFile;
        }
        if (result != AudioKit::kResultOK)
            *fault = "shorter than it claims";
    }
    close(handle, userData);
    // The outputs are written on success only; the caller then owns the bytes and gives them back
    // with EventFree.
    if (result != AudioKit::kResultOK)
    {
        EventFree(bytes);
        return result;
    }
    *bytesOut = bytes;
    *sizeOut = fileSize;
    return AudioKit::kResultOK;
}

// Takes apart a bank that is not, or no longer, in the loaded list, including one that
// loadBankFile only half built. The order matters: the sounds were opened over the bank's bytes
// and go before them, and the data arrays point at records in the image, so they go before it.
void FreeBank(BankImpl* bank)
{
    if (bank->m_Sounds)
        bank->m_Sounds->release();
    EventDeleteArray(bank->m_Events, bank->m_Image.m_EventCount);
    if (bank->m_Buses)
        for (uint32_t i = 0; i < bank->m_Image.m_BusCount; ++i)
            if (bank->m_Buses[i].m_Group)
                bank->m_Buses[i].m_Group->release();
    EventDeleteArray(bank->m_Buses, bank->m_Image.m_BusCount);
    EventDeleteArray(bank->m_VCAs, bank->m_Image.m_VCACount);
    FreeBankImage(&bank->m_Image);
    EventFree(bank->m_Bytes);
    // The bank was constructed by placement new in EventAlloc memory, so destruction and freeing
    // are two steps.
    bank->~BankImpl();
    EventFree(bank);
}
} // namespace

// Reads, parses, looks for a loaded bank with the same ID, builds the runtime data and only then
// links the bank in. Once the arguments pass, bankOut is null on failure, except that an already
// loaded bank is handed back with its own result code.
Result System::loadBankFile(const char* path, Bank** bankOut)
{
    SystemImpl* self = Impl(this);
    if (!path || !bankOut)
        return AudioKit::kResultInvalidParam;
    *bankOut = nullptr;
    if (!self->m_Initialized)
        return AudioKit::kResultNotReady;

    const char* fault = "unreadable";
    uint8_t* bytes = nullptr;
    size_t size = 0;
    if (const Result read = ReadBankFile(*self->m_LowLevel, path, &bytes, &size, &fault); read != AudioKit::kResultOK)
    {
        ReportBank(path, read == AudioKit::kResultBadFile ? fault : "could not be read", read);
        return read;
    }
    BankImage image;
    if (const Result parsed = ReadBankImage(bytes, size, &image, &fault); parsed != AudioKit::kResultOK)
    {
        ReportBank(path, fault, parsed);
        EventFree(bytes);
        return parsed;
    }
    // Banks are matched by ID, not path, so a copy under another file name is found too. The image
    // and bytes just read are dropped in favour of the loaded ones.
    for (BankImpl* loaded = self->m_Banks; loaded; loaded = loaded->m_Next)
    {
        if (loaded->m_Image.m_ID == image.m_ID)
        {
            FreeBankImage(&image);
            EventFree(bytes);
            *bankOut = loaded;
            return AudioKit::kResultBankAlreadyLoaded;
        }
    }

    void* memory = EventAlloc(sizeof(BankImpl));
    if (!memory)
    {
        FreeBankImage(&image);
        EventFree(bytes);
        return AudioKit::kResultMemory;
    }
    BankImpl* bank = new (memory) BankImpl();
    bank->m_System = self;
    bank->m_Bytes = bytes;
    bank->m_Size = size;
    // The copy shares the image's block. From here the bank owns both block and bytes, so failures
    // go through FreeBank and the local image is not freed separately.
    bank->m_Image = image;
    Result result = AudioKit::kResultOK;
    if (image.m_SoundSize > 0)
    {
        // The container stays in the bank's bytes; the sounds decode from
        // there into samples now.
        AudioKit::CreateSoundExInfo exInfo;
        exInfo.length = image.m_SoundSize;
        // The offset counts from the start of the bank, because the pointer passed below is the
        // whole bank and not the container.
        exInfo.fileOffset = image.m_SoundOffset;
        exInfo.suggestedSoundType = AudioKit::kSoundTypeContainer;
        result = self->m_LowLevel->createSound(reinterpret_cast<const char*>(bytes),
                                               AudioKit::kModeOpenMemory | AudioKit::kModeCreateSample, &exInfo,
                                               &bank->m_Sounds);
        if (result != AudioKit::kResultOK)
            result = AudioKit::kResultBadFile;
        fault = "holds sounds that do not decode";
    }
    if (result == AudioKit::kResultOK)
    {
        bank->m_Events = EventNewArray<EventData>(image.m_EventCount);
        bank->m_Buses = EventNewArray<BusData>(image.m_BusCount);
        bank->m_VCAs = EventNewArray<VCAData>(image.m_VCACount);
        if (!bank->m_Events || !bank->m_Buses || !bank->m_VCAs)
            result = AudioKit::kResultMemory;
    }
    for (uint32_t i = 0; result == AudioKit::kResultOK && i < image.m_EventCount; ++i)
    {
        // This address lies in the image's block, not in the local variable, so it stays valid
        // after the function returns.
        bank->m_Events[i].m_Record = &image.m_Events[i];
        bank->m_Events[i].m_Bank = bank;
    }
    for (uint32_t i = 0; result == AudioKit::kResultOK && i < image.m_BusCount; ++i)
    {
        BusData& bus = bank->m_Buses[i];
        bus.m_Record = &image.m_Buses[i];
        bus.m_Bank = bank;
        // A failure ends this loop and skips the next, leaving the remaining buses without a
        // group; FreeBank tests each group for that reason.
        result = self->m_LowLevel->createChannelGroup(bus.m_Record->m_Path, &bus.m_Group);
    }
    for (uint32_t i = 0; result == AudioKit::kResultOK && i < image.m_VCACount; ++i)
    {
        bank->m_VCAs[i].m_Record = &image.m_VCAs[i];
        bank->m_VCAs[i].m_Bank = bank;
    }
    // The bank is not in the list yet, so nothing has to be unlinked.
    if (result != AudioKit::kResultOK)
    {
        ReportBank(path, fault, result);
        FreeBank(bank);
        return result;
    }
    bank->m_Next = self->m_Banks;
    self->m_Banks = bank;
    // Buses of earlier banks may have waited for a parent in this one.
    self->LinkBuses();
    self->ApplyBusVolumes();
    *bankOut = bank;
    return AudioKit::kResultOK;
}

// A null bank matches no list entry and also answers not loaded.
Result System::unloadBank(Bank* bank)
{
    SystemImpl* self = Impl(this);
    // Checked against the loaded list before it is touched: a bank unloaded
    // twice answers not loaded instead of reading freed memory.
    for (BankImpl* loaded = self->m_Banks; loaded; loaded = loaded->m_Next)
        if (loaded == bank)
            return self->Unload(*loaded);
    return AudioKit::kResultBankNotLoaded;
}

Result SystemImpl::Unload(BankImpl& bank)
{
    // Playing instances point at the bank's event data, so they are stopped and their slots freed
    // before FreeBank removes that data.
    for (uint32_t i = 0; i < m_SlotCount; ++i)
    {
        InstanceSlot& slot = m_Slots[i];
        if (slot.m_InUse && slot.m_Event && slot.m_Event->m_Bank == &bank)
        {
            StopChannel(slot);
            FreeSlot(slot);
        }
    }
    // The walk holds the address of the pointer to change, so the head needs no special case.
    // Removing B from A, B, C makes A's m_Next point to C; removing A changes m_Banks itself.
    BankImpl** link = &m_Banks;
    while (*link && *link != &bank)
        link = &(*link)->m_Next;
    if (*link)
        *link = bank.m_Next;
    FreeBank(&bank);
    // Linking runs again once the bank's own buses are gone, so that the remaining buses are
    // arranged without them.
    LinkBuses();
    ApplyBusVolumes();
    return AudioKit::kResultOK;
}

Result Bank::getID(ID* id) const
{
    if (!id)
        return AudioKit::kResultInvalidParam;
    *id = static_cast<const BankImpl*>(this)->m_Image.m_ID;
    return AudioKit::kResultOK;
}

Result Bank::getEventCount(int* count) const
{
    // The reader caps events at 65536, so the conversion to int cannot overflow.
    if (!count)
        return AudioKit::kResultInvalidParam;
    *count = int(static_cast<const BankImpl*>(this)->m_Image.m_EventCount);
    return AudioKit::kResultOK;
}
} // namespace Nuvra::EventAudio
