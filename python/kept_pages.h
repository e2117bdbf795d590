#pragma once

#include <cstddef>

// Memory for the arrays a frame hands to numpy (the plane's records, the pictures): pages mapped for
// them, which are kept when numpy frees the array and given to the next array of a similar size.
// An array of a hundred megabytes in fresh pages costs a fault for every page the frame writes,
// which took as long as putting the rows into it; the pages kept have been faulted in already.
// What is kept stays within a bound (a frame of a million dots' arrays), the oldest given back
// first, and all of it goes back to the system with giveBackPages(). The pages may be taken and
// kept on any thread, also in a forked child.

struct KeptPages {
    void *data = nullptr;
    std::size_t size = 0; // whole pages
};

// Pages for at least `bytes` bytes (some, when there are none): kept ones of a similar size where
// there are, else new ones. Kept pages hold what the array before wrote: the caller writes every
// byte that it shows. Throws std::bad_alloc.
KeptPages takePages(std::size_t bytes);
// Pages no array uses any more, kept for the next array while the bound allows, else given back.
void keepPages(KeptPages pages);
// Every page kept given back to the system.
void giveBackPages();
// The bytes kept now.
std::size_t keptPageBytes();

// Pages that are kept when their owner goes.
class OwnedPages {
  public:
    OwnedPages() = default;
    explicit OwnedPages(std::size_t bytes) : pages_(takePages(bytes)) {}
    OwnedPages(OwnedPages &&other) noexcept : pages_(other.pages_) { other.pages_ = {}; }
    OwnedPages &operator=(OwnedPages &&other) noexcept
    {
        const KeptPages mine = pages_;
        pages_ = other.pages_;
        other.pages_ = mine;
        return *this;
    }
    OwnedPages(const OwnedPages &) = delete;
    OwnedPages &operator=(const OwnedPages &) = delete;
    ~OwnedPages() { keepPages(pages_); }

    unsigned char *data() const { return static_cast<unsigned char *>(pages_.data); }
    explicit operator bool() const { return pages_.data != nullptr; }

  private:
    KeptPages pages_;
};
