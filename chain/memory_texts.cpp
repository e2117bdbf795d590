/*
 * Keeps named texts in memory: each Target gathers its writes in a buffer of its own, and only
 * commit() moves that buffer into the shared list that text() searches.
 */
#include "chain/memory_texts.h"

#include <algorithm>

namespace quelm::chain {

using namespace quelm::format;

class MemoryTexts::Target : public TextTarget {
  public:
    Target(MemoryTexts &texts, std::string name) : texts_(texts), name_(std::move(name)) {}
    void write(const char *data, std::size_t size) override { text_.append(data, size); }
    void commit() override
    {
        auto &all = texts_.texts_;
        // Erasing first keeps one entry per name and puts the new text last: committing a, b, a
        // leaves b, a.
        all.erase(std::remove_if(all.begin(), all.end(), [&](const auto &t) { return t.first == name_; }),
                  all.end());
        all.emplace_back(name_, std::move(text_));
        // A moved-from string has an unspecified value, so it is emptied before further writes.
        text_.clear();
    }

  private:
    MemoryTexts &texts_;
    std::string name_;
    std::string text_;
};

OpenTarget MemoryTexts::opener()
{
    return [this](const std::string &name) -> std::unique_ptr<TextTarget> {
        return std::make_unique<Target>(*this, name);
    };
}

const std::string *MemoryTexts::text(const std::string &name) const
{
    for (const auto &[n, t] : texts_)
        if (n == name) return &t;
    return nullptr;
}

} // namespace quelm::chain
