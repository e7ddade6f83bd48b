// PillowOracle: decodes a file with Pillow (python3-pil), an independent decoder that the
// codec tests compare ours with, through tests/gfx/codecs/oracle/pil_decode.py run by
// Debian's own python3 (the one python3-pil installs for).
#pragma once

#include "gfx/Picture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace ix::gfx::codecs::testing {

// What Pillow does besides decoding (the flags of pil_decode.py).
struct PillowSteps {
    bool upright = false; // ImageOps.exif_transpose
    bool srgb = false;    // ImageCms from the embedded profile to sRGB
};

// The file as Pillow decodes it (an alpha plane always), or nothing when Pillow refuses it.
inline std::optional<Picture> DecodeWithPillow(const std::filesystem::path& file, PillowSteps steps = {})
{
    // A name of its own in the temporary folder: tests run in parallel, and several share
    // one reference picture.
    static int calls = 0;
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() /
        ("ixpillow_" + std::to_string(::getpid()) + "_" + std::to_string(++calls) + ".rgba");
    const std::string command = "/usr/bin/python3 '" IX_TEST_SOURCE "/gfx/codecs/oracle/pil_decode.py' '" +
                                file.string() + "' '" + out.string() + "'" + (steps.upright ? " --upright" : "") +
                                (steps.srgb ? " --srgb" : "");
    if (std::system(command.c_str()) != 0) return std::nullopt;
    std::ifstream in(out, std::ios::binary);
    int width = 0, height = 0;
    in >> width >> height;
    in.get();
    std::vector<unsigned char> rgba((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(out);
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return std::nullopt;
    Picture picture(Size{width, height});
    picture.EnsureAlpha(255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p =
                rgba.data() +
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
            picture.SetPixel({x, y}, Color::FromRgb(p[0], p[1], p[2]));
            picture.SetAlpha({x, y}, p[3]);
        }
    return picture;
}

} // namespace ix::gfx::codecs::testing
