#pragma once
// The message table as it stood when a fixture began, put back when the
// fixture ends. A table build takes only the handlers registered since the
// last build, so a fixture that builds one with its stand-ins' handlers
// leaves every other class without its handlers; the saved copy gives the
// suites after it the table the binary's start-up built.
//
//   SavedMessageTable saved;            // before the fixture's own build
//   RegisterMessageHandler(...); BuildMessageTable();
//   ...                                 // the start-up's table is back at the end of the scope

#include "Runtime/Objects/MessageHandler.h"

#include <optional>

namespace Nuvra::Testing
{
class SavedMessageTable
{
public:
    SavedMessageTable()
    {
        if (HaveMessageHandler())
            m_Table = GetMessageHandler();
    }
    ~SavedMessageTable()
    {
        if (m_Table.has_value() && HaveMessageHandler())
            GetMessageHandler() = *m_Table;
    }
    SavedMessageTable(const SavedMessageTable&) = delete;
    SavedMessageTable& operator=(const SavedMessageTable&) = delete;

private:
    std::optional<MessageHandler> m_Table;
};
} // namespace Nuvra::Testing
