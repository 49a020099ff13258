#include "platform/render/ImageIo.h"

#include "platform/log/Log.h"

#include <stb_image.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

namespace platform {

namespace {

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data, std::size_t size) {
    PutBigEndian(out, static_cast<std::uint32_t>(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    PutBigEndian(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// A compression level that is quick on the game's flat-coloured screens: unfiltered rows come out
// about as small as filtered ones at the best level, in a fraction of the time.
constexpr int kLevel = 3;
// Below this many bytes of rows one piece is quicker than starting threads.
constexpr std::size_t kBytesPerPiece = 512 * 1024;
constexpr unsigned kMostPieces = 4;

struct Piece {
    std::vector<std::uint8_t> packed;
    uLong adler = 1;
    uLong length = 0;
    bool ok = false;
};

// Rows y0..y1 of the image, each behind its filter byte (none), deflated raw. Every piece but the
// last ends on a full flush: it stops on a byte boundary and the next piece refers to nothing before
// it, so the pieces joined make one deflate stream.
void PackRows(const Image& image, int y0, int y1, bool last, Piece& piece) {
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> rows;
    rows.reserve((stride + 1) * static_cast<std::size_t>(y1 - y0));
    for (int y = y0; y < y1; ++y) {
        rows.push_back(0);
        const std::uint8_t* row = image.rgba.data() + static_cast<std::size_t>(y) * stride;
        rows.insert(rows.end(), row, row + stride);
    }
    piece.length = static_cast<uLong>(rows.size());
    piece.adler = adler32(1, rows.data(), static_cast<uInt>(rows.size()));
    z_stream stream{};
    if (deflateInit2(&stream, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    // The bound of a finished stream, and room for the flush's empty block.
    piece.packed.resize(deflateBound(&stream, piece.length) + 16);
    stream.next_in = rows.data();
    stream.avail_in = static_cast<uInt>(rows.size());
    stream.next_out = piece.packed.data();
    stream.avail_out = static_cast<uInt>(piece.packed.size());
    const int result = deflate(&stream, last ? Z_FINISH : Z_FULL_FLUSH);
    piece.ok = (last ? result == Z_STREAM_END : result == Z_OK) && stream.avail_in == 0 && stream.avail_out > 0;
    piece.packed.resize(piece.packed.size() - stream.avail_out);
    deflateEnd(&stream);
}

// The image's rows as one zlib stream, its pieces deflated side by side (a screenshot is part of
// every measured launch). How many pieces follows the cores; any inflater reads the result.
std::optional<std::vector<std::uint8_t>> PackImage(const Image& image) {
    const std::size_t bytes = (static_cast<std::size_t>(image.width) * 4 + 1) * static_cast<std::size_t>(image.height);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const auto pieces = static_cast<int>(std::clamp<std::size_t>(bytes / kBytesPerPiece, 1, std::min(cores, kMostPieces)));
    std::vector<Piece> packed(static_cast<std::size_t>(pieces));
    std::vector<std::thread> helpers;
    for (int i = 0; i < pieces; ++i) {
        const int y0 = image.height * i / pieces;
        const int y1 = image.height * (i + 1) / pieces;
        const bool last = i == pieces - 1;
        Piece& piece = packed[static_cast<std::size_t>(i)];
        if (last) PackRows(image, y0, y1, last, piece);
        else helpers.emplace_back([&image, y0, y1, &piece] { PackRows(image, y0, y1, false, piece); });
    }
    for (std::thread& helper : helpers) helper.join();

    std::vector<std::uint8_t> stream = {0x78, 0x5e};  // deflate, 32 KB window, a fast level
    uLong adler = 1;
    for (const Piece& piece : packed) {
        if (!piece.ok) return std::nullopt;
        stream.insert(stream.end(), piece.packed.begin(), piece.packed.end());
        adler = adler32_combine(adler, piece.adler, static_cast<z_off_t>(piece.length));
    }
    PutBigEndian(stream, static_cast<std::uint32_t>(adler));
    return stream;
}

}  // namespace

bool SavePng(const Image& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        Log::Error("SavePng: nothing to write to '{}' (image {}x{} with {} bytes)", path, image.width, image.height,
                   image.rgba.size());
        return false;
    }
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    if (image.width > std::numeric_limits<int>::max() / 4 ||
        (stride + 1) * static_cast<std::size_t>(image.height) > std::numeric_limits<uInt>::max() / 2) {
        Log::Error("SavePng: image too large for '{}'", path);
        return false;
    }
    const std::optional<std::vector<std::uint8_t>> packed = PackImage(image);
    if (!packed) {
        Log::Error("SavePng: could not compress the image for '{}'", path);
        return false;
    }

    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    file.reserve(packed->size() + 64);
    std::vector<std::uint8_t> header;
    PutBigEndian(header, static_cast<std::uint32_t>(image.width));
    PutBigEndian(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits per channel, RGBA, deflate, no interlace
    PutChunk(file, "IHDR", header.data(), header.size());
    PutChunk(file, "IDAT", packed->data(), packed->size());
    PutChunk(file, "IEND", nullptr, 0);

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    out.close();
    if (!out) {
        Log::Error("SavePng: could not write '{}'", path);
        return false;
    }
    return true;
}

std::optional<Image> LoadPng(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("LoadPng: could not read '{}': {}", path, stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return std::nullopt;
    }
    Image image(w, h);
    std::memcpy(image.rgba.data(), data, image.rgba.size());
    stbi_image_free(data);
    return image;
}

}  // namespace platform
