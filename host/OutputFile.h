// OutputFile: a file the play writes (pictures, control listings), opened by its
// Windows-1251 name as each target spells file names (UTF-8 on Linux, UTF-16 on Windows).
#pragma once

#include "base/UniqueHandle.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace ix::host {

using OutputFile = base::UniqueHandle<std::FILE, std::fclose>;

// Opened for writing in binary; null when it cannot be.
OutputFile OpenOutputFile(const std::string& path);

// Writes `bytes` as the whole file. Throws ScriptError (line given) when it cannot.
void WriteOutputFile(const std::string& path, std::string_view bytes, int line);

} // namespace ix::host
