// The texts of the kit's result codes, in our own words. Codes from 0 to 95
// that the kit never answers read as reserved; anything else is unknown.

#include "Platform/AudioKit/AudioKit.h"

namespace Nuvra::AudioKit
{
namespace
{
// Exclusive upper bound for the check in ErrorText, not a count of the cases below: a code of 96
// or more reads as unknown even if it has a case, until this is raised.
constexpr int kErrorTextCount = 96;

// Gives null for a code without a text and leaves the fallback wording to ErrorText. The texts are
// string literals, so they outlive the call and must not be freed.
const char* TextOfKnownCode(int result)
{
    switch (result)
    {
    case kResultOK: return "No errors.";
    case kResultChannelAlloc: return "No channel is free to play the sound.";
    case kResultBadFile: return "The file is damaged or not what it claims to be.";
    case kResultCouldNotSeek: return "The file cannot be positioned there.";
    case kResultFileEOF: return "The end of the file was reached before the data asked for.";
    case kResultFileNotFound: return "The file was not found.";
    case kResultFormat: return "The sound's format is not supported.";
    case kResultInvalidFileHandle: return "The file handle is not valid.";
    case kResultInvalidHandle: return "The handle is not valid (the object was released or its channel ended).";
    case kResultInvalidParam: return "A parameter was out of range or missing.";
    case kResultMemory: return "Not enough memory.";
    case kResultNotReady: return "The data is not ready yet; try again later.";
    case kResultOutputInit: return "The output device could not be initialised.";
    case kResultUnsupported: return "The operation is not supported.";
    case kResultEventNotFound: return "The event, bus or VCA was not found in the loaded banks.";
    case kResultBankNotLoaded: return "The bank is not loaded.";
    case kResultBankAlreadyLoaded: return "The bank is already loaded.";
    case kResultInvalidIDText: return "The text is not a braced ID of 38 characters.";
    // A result code added without a case here ends up as null and is reported as reserved.
    default: return nullptr;
    }
}
} // namespace

const char* ErrorText(int result)
{
    // Runs before the lookup: -1 and 96 stop here, while 0 and 95 go on to the switch.
    if (result < 0 || result >= kErrorTextCount)
        return "Unknown error.";
    const char* text = TextOfKnownCode(result);
    // Replaces null, so callers can print the result unchecked.
    return text ? text : "Reserved result code; the kit does not answer it.";
}
} // namespace Nuvra::AudioKit
