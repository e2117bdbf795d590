/*
 * Keeps a picture's pixels in one malloc block that the bitmap owns and frees. Size and pointer
 * change together, so a bitmap without pixels is 0 × 0 and its byte count is 0. Copies duplicate
 * the block; moves only exchange it.
 */
#include "render/bitmap.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace quelm::render {

namespace {

// A width Qt's images would not take, or memory that is not there, gives no pixels: the picture is
// not drawn, as before, rather than the repaint failing.
Rgb *allocate(Size size)
{
    // The widest row accepted is (2147483647 − 31) / 32 = 67108863 pixels.
    if (size.empty() || size.width > (INT_MAX - 31) / 32) return nullptr;
    const std::size_t row = std::size_t(size.width) * sizeof(Rgb);
    // Dividing keeps the test itself from overflowing; row is not 0, as empty sizes have returned.
    if (std::size_t(size.height) > SIZE_MAX / row) return nullptr;
    return static_cast<Rgb *>(std::malloc(row * std::size_t(size.height)));
}

} // namespace

Bitmap::Bitmap(Size size) : pixels_(allocate(size))
{
    if (pixels_) size_ = size;
}

Bitmap::~Bitmap()
{
    std::free(pixels_);
}

Bitmap::Bitmap(const Bitmap &other)
{
    if (other.isNull()) return;
    pixels_ = static_cast<Rgb *>(std::malloc(other.bytes()));
    if (!pixels_) throw std::bad_alloc();
    size_ = other.size_;
    std::memcpy(pixels_, other.pixels_, other.bytes());
}

Bitmap &Bitmap::operator=(const Bitmap &other)
{
    // The copy is made first, so a bad_alloc leaves this bitmap as it was; the temporary then
    // frees the old pixels.
    if (this != &other) *this = Bitmap(other);
    return *this;
}

Bitmap::Bitmap(Bitmap &&other) noexcept
    : size_(std::exchange(other.size_, Size{})), pixels_(std::exchange(other.pixels_, nullptr))
{
}

Bitmap &Bitmap::operator=(Bitmap &&other) noexcept
{
    std::swap(size_, other.size_);
    std::swap(pixels_, other.pixels_);
    return *this;
}

void Bitmap::fill(Rgb value)
{
    fillPixels(pixels_, static_cast<long long>(std::size_t(size_.width) * std::size_t(size_.height)), value);
}

bool operator==(const Bitmap &a, const Bitmap &b)
{
    // Sizes are compared first, as memcmp reads a.bytes() from both sides.
    return a.size_ == b.size_ && (a.bytes() == 0 || std::memcmp(a.pixels_, b.pixels_, a.bytes()) == 0);
}

} // namespace quelm::render
