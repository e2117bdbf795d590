#pragma once

#include <cstddef>
#include <string>
#include <utility>

// A frame's chunk of a Zarr store compressed as numcodecs' Blosc codec compresses it, by the same
// library with the same parameters, so that the store's readers decode it with that codec. The
// bytes go into pages of their own, given back to the system as soon as the chunk is written: the
// buffers numcodecs makes for each chunk, twice its size, stay in the heap of every thread that
// writes chunks, and pages kept for the next chunk would take memory while the next frame is
// drawn, when nothing is written.

struct BloscCodec {
    std::string cname = "lz4";
    int clevel = 5;
    int shuffle = 1;           // 0 none, 1 bytes, 2 bits, -1 bits for single bytes and bytes otherwise
    std::size_t blocksize = 0; // 0: Blosc's own choice
};

class CompressedChunk {
  public:
    CompressedChunk() = default;
    CompressedChunk(CompressedChunk &&other) noexcept { *this = std::move(other); }
    CompressedChunk &operator=(CompressedChunk &&other) noexcept;
    CompressedChunk(const CompressedChunk &) = delete;
    CompressedChunk &operator=(const CompressedChunk &) = delete;
    ~CompressedChunk();

    // `bytes` bytes of values of `typesize` bytes each. Throws std::runtime_error where Blosc
    // refuses the codec's parameters, std::bad_alloc.
    CompressedChunk(const void *data, std::size_t bytes, std::size_t typesize, const BloscCodec &codec);

    const unsigned char *data() const { return static_cast<const unsigned char *>(pages_); }
    std::size_t size() const { return size_; }

  private:
    void *pages_ = nullptr;
    std::size_t mapped_ = 0;
    std::size_t size_ = 0;
};
