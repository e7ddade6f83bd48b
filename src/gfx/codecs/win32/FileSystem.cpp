/*
 * Checks for, reads and writes whole files named in Windows-1251, turning each name into UTF-16 so
 * the wide Windows calls see it the same whatever the ANSI code page is. Wide throws for empty,
 * overlong or NUL-holding names, and Attributes turns that into "no such path". Reads and writes
 * go in chunks, and the scoped Handle closes the file on every exit, thrown errors included.
 */
#include "gfx/codecs/FileSystem.h"

#include "base/Cp1251.h"
#include "gfx/CheckedAllocation.h"
#include "gfx/GfxError.h"

#include <windows.h>

#include <string>

namespace ix::gfx::codecs {

namespace {

// The UTF-16 form of a Windows-1251 name, whatever the system's ANSI code page is.
std::wstring Wide(std::string_view cp1251Name)
{
    // An embedded NUL would end the name early once passed through c_str(), so such names are
    // refused.
    if (cp1251Name.empty() || cp1251Name.size() > 32767 || cp1251Name.find('\0') != std::string_view::npos)
        throw GfxError("bad file name");
    const std::u16string utf16 = base::Cp1251ToUtf16(cp1251Name);
    return std::wstring(utf16.begin(), utf16.end());
}

DWORD Attributes(std::string_view cp1251Name)
{
    try {
        // A name Wide rejects counts as missing, so FileExists and FolderExists return false
        // rather than throw.
        return GetFileAttributesW(Wide(cp1251Name).c_str());
    } catch (const GfxError&) {
        return INVALID_FILE_ATTRIBUTES;
    }
}

struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    ~Handle()
    {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
};

} // namespace

bool FileExists(std::string_view cp1251Name)
{
    const DWORD a = Attributes(cp1251Name);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(std::string_view cp1251Name)
{
    const DWORD a = Attributes(cp1251Name);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

Bytes ReadWholeFile(std::string_view cp1251Name)
{
    Handle file;
    file.h = CreateFileW(Wide(cp1251Name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file.h == INVALID_HANDLE_VALUE) throw GfxError("cannot open " + std::string(cp1251Name));
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.h, &size)) throw GfxError("cannot read " + std::string(cp1251Name));
    // The size is checked before allocating, so a negative or oversized length throws before any
    // buffer is made.
    if (size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > kMaxFileBytes)
        throw GfxError("file too large");
    Bytes bytes;
    CheckedAllocation("file too large", [&] { bytes.resize(static_cast<std::size_t>(size.QuadPart)); });
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        // The byte count must fit a DWORD, so each call moves at most 1u << 30 bytes; a read of
        // zero before the end would otherwise loop forever.
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        if (!ReadFile(file.h, bytes.data() + done, want, &got, nullptr) || got == 0)
            throw GfxError("cannot read " + std::string(cp1251Name));
        done += got;
    }
    return bytes;
}

void WriteWholeFile(std::string_view cp1251Name, ByteView bytes)
{
    Handle file;
    file.h =
        CreateFileW(Wide(cp1251Name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file.h == INVALID_HANDLE_VALUE) throw GfxError("cannot create " + std::string(cp1251Name));
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD wrote = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        if (!WriteFile(file.h, bytes.data() + done, want, &wrote, nullptr) || wrote == 0)
            throw GfxError("cannot write " + std::string(cp1251Name));
        done += wrote;
    }
}

} // namespace ix::gfx::codecs
