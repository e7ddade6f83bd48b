/*
 * Opens output files for binary writing, converting the path with ToUtf8 first.
 */
#include "host/OutputFile.h"

#include "host/Text.h"

namespace ix::host {

OutputFile OpenOutputFile(const std::string& path) { return OutputFile(std::fopen(ToUtf8(path).c_str(), "wb")); }

} // namespace ix::host
