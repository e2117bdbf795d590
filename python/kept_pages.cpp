#include "python/kept_pages.h"

#include "format/huge_pages.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// What a frame of a million dots hands over at 1920 × 1080: its records (120 MB), both pictures.
constexpr std::size_t keptBound = std::size_t{128} << 20;
constexpr std::size_t hugePage = std::size_t{2} << 20;

struct Kept {
    std::mutex lock;
    std::vector<KeptPages> pages; // the oldest first
    std::size_t bytes = 0;
};

Kept &kept()
{
    // Never destroyed: numpy may free an array after the module's statics are gone.
    static Kept *const k = new Kept;
    return *k;
}

// A child forked while another thread takes or keeps pages finds the list whole and unlocked.
[[maybe_unused]] const int forkHandlers =
    pthread_atfork([] { kept().lock.lock(); }, [] { kept().lock.unlock(); }, [] { kept().lock.unlock(); });

std::size_t wholePages(std::size_t bytes)
{
    static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return bytes <= page ? page : (bytes + page - 1) / page * page;
}

KeptPages newPages(std::size_t size)
{
    // A large block starts at a huge page's boundary, so that the system may back all of it with
    // huge pages, as numpy advises for its large arrays.
    const bool large = size >= 2 * hugePage;
    const std::size_t mapped = large ? size + hugePage : size;
    void *p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    auto *at = static_cast<char *>(p);
    if (large) {
        auto *aligned =
            reinterpret_cast<char *>((reinterpret_cast<std::uintptr_t>(at) + hugePage - 1) & ~(hugePage - 1));
        if (aligned > at) munmap(at, static_cast<std::size_t>(aligned - at));
        if (const std::size_t tail = static_cast<std::size_t>(at + mapped - (aligned + size)); tail > 0)
            munmap(aligned + size, tail);
        at = aligned;
        quelm::format::adviseHugePages(at, size);
    }
    return {at, size};
}

void givePagesBack(const KeptPages &pages)
{
    munmap(pages.data, pages.size);
}

} // namespace

KeptPages takePages(std::size_t bytes)
{
    const std::size_t size = wholePages(bytes);
    {
        Kept &k = kept();
        const std::lock_guard hold(k.lock);
        // The smallest that holds them and is at most twice as large: a small array leaves the
        // pages of a large one for the next large one.
        auto best = k.pages.end();
        for (auto it = k.pages.begin(); it != k.pages.end(); ++it)
            if (it->size >= size && it->size / 2 <= size && (best == k.pages.end() || it->size < best->size))
                best = it;
        if (best != k.pages.end()) {
            const KeptPages found = *best;
            k.pages.erase(best);
            k.bytes -= found.size;
            return found;
        }
    }
    return newPages(size);
}

void keepPages(KeptPages pages)
{
    if (!pages.data) return;
    Kept &k = kept();
    if (pages.size > keptBound) return givePagesBack(pages);
    // The oldest go back one at a time, each outside the lock, until these fit.
    for (;;) {
        KeptPages oldest;
        {
            const std::lock_guard hold(k.lock);
            if (k.bytes + pages.size <= keptBound) {
                try {
                    k.pages.push_back(pages);
                } catch (const std::bad_alloc &) {
                    break;
                }
                k.bytes += pages.size;
                return;
            }
            oldest = k.pages.front();
            k.pages.erase(k.pages.begin());
            k.bytes -= oldest.size;
        }
        givePagesBack(oldest);
    }
    givePagesBack(pages);
}

void giveBackPages()
{
    std::vector<KeptPages> all;
    {
        Kept &k = kept();
        const std::lock_guard hold(k.lock);
        all.swap(k.pages);
        k.bytes = 0;
    }
    for (const KeptPages &pages : all) givePagesBack(pages);
}

std::size_t keptPageBytes()
{
    Kept &k = kept();
    const std::lock_guard hold(k.lock);
    return k.bytes;
}
