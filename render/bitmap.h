#pragma once

#include <cstddef>
#include <cstdint>
#include <cwchar>

namespace quelm::render {

// A picture's width and height in pixels.
struct Size {
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const Size &, const Size &) = default;
};

// A colour as the pictures store it: 0xAARRGGBB, the alpha byte 0xff in a bitmap's pixel.
using Rgb = std::uint32_t;
constexpr Rgb rgb(int red, int green, int blue)
{
    return 0xff000000u | (Rgb(red & 0xff) << 16) | (Rgb(green & 0xff) << 8) | Rgb(blue & 0xff);
}
constexpr int redOf(Rgb c)
{
    return int((c >> 16) & 0xff);
}
constexpr int greenOf(Rgb c)
{
    return int((c >> 8) & 0xff);
}
constexpr int blueOf(Rgb c)
{
    return int(c & 0xff);
}

// `n` pixels from `first`, each `value` as stored. The C library's wmemset picks the widest stores
// the processor has when the program starts, two to three times as quick on a picture's rows as
// the loop a portable build compiles std::fill into; the bytes are the same.
inline void fillPixels(Rgb *first, long long n, Rgb value)
{
    static_assert(sizeof(wchar_t) == sizeof(Rgb), "a pixel is one wide character");
    if (n > 0)
        std::wmemset(reinterpret_cast<wchar_t *>(first), static_cast<wchar_t>(value),
                     static_cast<std::size_t>(n));
}

// The pixels the canvas draws on: 32 bits each as 0xffRRGGBB in the machine's byte order (Qt's
// RGB32), row after row without a gap. A bitmap of no pixels is null, and so is one larger than the
// memory holds: nothing is drawn on it, as on the Qt images the pictures once were, and the caller
// can tell by its size. A new bitmap's pixels are not set.
class Bitmap {
  public:
    Bitmap() = default;
    explicit Bitmap(Size size);
    ~Bitmap();
    Bitmap(const Bitmap &other);
    Bitmap &operator=(const Bitmap &other);
    Bitmap(Bitmap &&other) noexcept;
    Bitmap &operator=(Bitmap &&other) noexcept;

    bool isNull() const { return pixels_ == nullptr; }
    Size size() const { return size_; }
    int width() const { return size_.width; }
    int height() const { return size_.height; }
    std::size_t bytesPerLine() const { return std::size_t(size_.width) * sizeof(Rgb); }
    std::size_t bytes() const { return bytesPerLine() * std::size_t(size_.height); }

    Rgb *bits() { return pixels_; }
    const Rgb *bits() const { return pixels_; }
    Rgb *row(int y) { return pixels_ + std::size_t(y) * std::size_t(size_.width); }
    const Rgb *row(int y) const { return pixels_ + std::size_t(y) * std::size_t(size_.width); }
    Rgb pixel(int x, int y) const { return row(y)[x]; }
    void fill(Rgb value);

    // The same size and pixels.
    friend bool operator==(const Bitmap &a, const Bitmap &b);

  private:
    Size size_;
    Rgb *pixels_ = nullptr;
};

} // namespace quelm::render
