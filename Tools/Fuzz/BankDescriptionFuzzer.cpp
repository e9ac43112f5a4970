// Fuzz target: the game's sound texts. A first byte of 0 reads the rest as
// a Data folder's bank list, anything else as a bank description for the
// bank builder. Any input must end in names or banks, or in a refusal with
// its reason, never in a crash, an out-of-bounds access or undefined
// behaviour; and a kept bank name must stay inside the list's folder.

#include "Kits/EventAudio/BankList.h"
#include "Tools/BankBuilder/BankDescription.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Nuvra;
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] == 0)
    {
        std::vector<std::string> names;
        std::vector<std::string> refused;
        EventAudio::ParseBankList(text, names, refused);
        for (const std::string& name : names)
            if (!EventAudio::IsPlainRelativePath(name) || name.front() == '/')
            {
                std::fprintf(stderr, "bank name kept that leaves its folder: %s\n", name.c_str());
                std::abort();
            }
        return 0;
    }
    std::vector<BankTools::EncodedBank> banks;
    std::string error;
    const bool built = BankTools::EncodeBanks(std::string(text), banks, error);
    if (!built && error.empty())
    {
        std::fprintf(stderr, "a refused description without a reason\n");
        std::abort();
    }
    if (!built && !banks.empty())
    {
        std::fprintf(stderr, "a refused description left banks\n");
        std::abort();
    }
    for (const BankTools::EncodedBank& bank : banks)
        if (bank.m_Bytes.empty() || bank.m_FileName.find('/') != std::string::npos)
        {
            std::fprintf(stderr, "bank %s is empty or not a plain file name\n", bank.m_FileName.c_str());
            std::abort();
        }
    return 0;
}
