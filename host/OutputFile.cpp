/*
 * Writes bytes as one whole output file; a failed open, a short write or a failed flush becomes a
 * ScriptError for the given script line.
 */
#include "host/OutputFile.h"

#include "host/ScriptError.h"
#include "host/Text.h"

namespace ix::host {

void WriteOutputFile(const std::string& path, std::string_view bytes, int line)
{
    OutputFile out = OpenOutputFile(path);
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size() || std::fflush(out.get()) != 0)
        throw ScriptError(line, "cannot write " + ToUtf8(path));
}

} // namespace ix::host
