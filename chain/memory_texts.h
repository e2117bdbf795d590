#pragma once

#include "format/text_target.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quelm::chain {

// Texts written by name into memory rather than onto a disk (the web page's downloads): each
// takes its place only once committed, as a replaced file does, and a later text of the same name
// takes the earlier one's.
class MemoryTexts {
  public:
    MemoryTexts() = default;
    MemoryTexts(const MemoryTexts &) = delete;
    MemoryTexts &operator=(const MemoryTexts &) = delete;

    // Opens a name for a new text; the targets write here, so this outlives them.
    format::OpenTarget opener();
    // The committed text of a name, or nullptr.
    const std::string *text(const std::string &name) const;
    // Every committed text with its name, in the order they were committed; none is kept.
    std::vector<std::pair<std::string, std::string>> take() { return std::exchange(texts_, {}); }

  private:
    class Target;
    std::vector<std::pair<std::string, std::string>> texts_;
};

} // namespace quelm::chain
