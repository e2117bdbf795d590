/*
 * Compresses one chunk straight into an anonymous mapping that the object owns, keeping the mapped
 * length apart from the compressed size: readers take size_ bytes, while munmap needs the whole
 * mapped_.
 */
#include "python/store_chunks.h"

#include <blosc.h>
#include <new>
#include <stdexcept>
#include <sys/mman.h>

CompressedChunk::CompressedChunk(const void *data, std::size_t bytes, std::size_t typesize,
                                 const BloscCodec &codec)
{
    const int shuffle =
        codec.shuffle == -1 ? (typesize == 1 ? BLOSC_BITSHUFFLE : BLOSC_SHUFFLE) : codec.shuffle;
    // Blosc adds at most BLOSC_MAX_OVERHEAD bytes to data that will not shrink, so the result
    // fits.
    const std::size_t room = bytes + BLOSC_MAX_OVERHEAD;
    void *pages = mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    pages_ = pages;
    mapped_ = room;
    // Blosc's context of one thread, as numcodecs compresses away from the main thread: the writing
    // threads are the parallel part.
    const int size = blosc_compress_ctx(codec.clevel, shuffle, typesize, bytes, data, pages, room,
                                        codec.cname.c_str(), codec.blocksize, 1);
    if (size <= 0) throw std::runtime_error("Blosc cannot compress with " + codec.cname);
    size_ = static_cast<std::size_t>(size);
}

CompressedChunk &CompressedChunk::operator=(CompressedChunk &&other) noexcept
{
    // The target's old mapping passes to other, whose destructor unmaps it; a default target
    // leaves other empty.
    std::swap(pages_, other.pages_);
    std::swap(mapped_, other.mapped_);
    std::swap(size_, other.size_);
    return *this;
}

CompressedChunk::~CompressedChunk()
{
    if (pages_) munmap(pages_, mapped_);
}
