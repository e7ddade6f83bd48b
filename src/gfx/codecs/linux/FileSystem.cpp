/*
 * Reads and writes whole files whose names come in CP1251, converting each name to UTF-8 before it
 * reaches stat or fopen. Failures throw GfxError, with the errno text where a system call failed.
 */
#include "gfx/codecs/FileSystem.h"

#include "base/Cp1251.h"
#include "base/UniqueHandle.h"
#include "gfx/CheckedAllocation.h"
#include "gfx/GfxError.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace ix::gfx::codecs {

namespace {
using File = base::UniqueHandle<std::FILE, std::fclose>;

bool StatIs(std::string_view cp1251Name, mode_t kind)
{
    // An embedded NUL would end the converted C string early, so stat would test another name.
    if (cp1251Name.empty() || cp1251Name.find('\0') != std::string_view::npos) return false;
    struct stat st {};
    // Only the file-type bits are compared, so permissions do not matter.
    return ::stat(base::Cp1251ToUtf8(cp1251Name).c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

[[noreturn]] void Fail(const char* what, std::string_view name)
{
    throw GfxError(std::string(what) + " " + std::string(name) + ": " + std::strerror(errno));
}

} // namespace

bool FileExists(std::string_view cp1251Name) { return StatIs(cp1251Name, S_IFREG); }
bool FolderExists(std::string_view cp1251Name) { return StatIs(cp1251Name, S_IFDIR); }

Bytes ReadWholeFile(std::string_view cp1251Name)
{
    if (!FileExists(cp1251Name)) throw GfxError("cannot open " + std::string(cp1251Name));
    File f(std::fopen(base::Cp1251ToUtf8(cp1251Name).c_str(), "rb"));
    if (!f) Fail("cannot open", cp1251Name);
    struct stat st {};
    if (::fstat(::fileno(f.get()), &st) != 0) Fail("cannot read", cp1251Name);
    // The size comes from fstat on the open file and is bounded before any allocation.
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) throw GfxError("file too large");
    Bytes bytes;
    CheckedAllocation("file too large", [&] { bytes.resize(static_cast<std::size_t>(st.st_size)); });
    // A short read, as when the file shrank after fstat, fails.
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        Fail("cannot read", cp1251Name);
    return bytes;
}

void WriteWholeFile(std::string_view cp1251Name, ByteView bytes)
{
    if (cp1251Name.empty() || cp1251Name.find('\0') != std::string_view::npos) throw GfxError("bad file name");
    File f(std::fopen(base::Cp1251ToUtf8(cp1251Name).c_str(), "wb"));
    if (!f) Fail("cannot create", cp1251Name);
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        Fail("cannot write", cp1251Name);
    // Closed here so that fclose's result, where buffered bytes may first be written, is checked.
    std::FILE* raw = f.release();
    if (std::fclose(raw) != 0) Fail("cannot write", cp1251Name);
}

} // namespace ix::gfx::codecs
