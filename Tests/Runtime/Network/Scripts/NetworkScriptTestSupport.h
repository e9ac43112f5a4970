#pragma once
// Test scripts with remote procedure calls, in their own image, and what
// they record.

#include <string>
#include <vector>

namespace Nuvra::NetworkScriptTests
{
inline constexpr const char* kTestImage = "Assembly-NetworkTests.dll";

// "<class>.<method> <arguments...>" per call, in order.
std::vector<std::string>& Calls();
void RegisterTestScripts();
} // namespace Nuvra::NetworkScriptTests

namespace Nuvra::NetworkRecordsScriptTests
{
// The script records' test scripts, in the same image.
void RegisterRecordsTestScripts();
} // namespace Nuvra::NetworkRecordsScriptTests
