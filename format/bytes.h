#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace quelm::format {

// Bytes that every copy shares and none changes: a settings file of megabytes is read once and
// handed on (to its document, to each frame drawn from it) without a copy. They are held as a
// string taken over, as a block of the reader's, or where they stand in memory of the caller's.
class Bytes {
  public:
    Bytes() = default;
    Bytes(std::string bytes) // NOLINT: a string is taken over, never copied
    {
        if (bytes.empty()) return;
        auto held = std::make_shared<const std::string>(std::move(bytes));
        view_ = *held;
        owner_ = std::move(held);
    }
    Bytes(const char *text) : Bytes(std::string(text)) {} // NOLINT
    // Bytes that stand elsewhere while OWNER lives; with no owner, the caller keeps them where they
    // are for as long as any copy lives.
    Bytes(std::string_view bytes, std::shared_ptr<const void> owner) : owner_(std::move(owner)), view_(bytes)
    {
    }

    std::string_view view() const { return view_; }
    operator std::string_view() const { return view_; } // NOLINT
    const char *data() const { return view_.data(); }
    std::size_t size() const { return view_.size(); }
    bool empty() const { return view_.empty(); }
    // The first SIZE bytes, sharing the block.
    Bytes first(std::size_t size) const { return Bytes(view_.substr(0, size), owner_); }

    friend bool operator==(const Bytes &a, const Bytes &b) { return a.view_ == b.view_; }

  private:
    std::shared_ptr<const void> owner_;
    std::string_view view_;
};

} // namespace quelm::format
