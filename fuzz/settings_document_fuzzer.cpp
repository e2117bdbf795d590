// Arbitrary bytes as the settings file's document, without the program around it. Read and
// written back they are the same bytes, also when every key of the program that is there is given
// the value it has, and also written in pieces. One key given a value (which key and what text come from the
// input's last bytes) reads back as given; every other key reads as before; the bytes change in one place, no
// wider than the old value; giving the same value again changes nothing; the new bytes, read
// afresh, give the same values; and a second key lands in the changed document where it lands in
// those bytes read afresh.
#include "chain/settings_keys.h"
#include "format/settings_document.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace quelm::format;
using namespace quelm::chain;

namespace {

[[noreturn]] void fail(const char *what, const std::string &detail = {})
{
    std::fprintf(stderr, "settings_document_fuzzer: %s %s\n", what, detail.c_str());
    std::abort();
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A value as it reads back: one line, up to a NUL, without the blanks and tabs around it.
std::string readBack(std::string v)
{
    if (const std::size_t nul = v.find('\0'); nul != std::string::npos) v.resize(nul);
    std::replace(v.begin(), v.end(), '\r', ' ');
    std::replace(v.begin(), v.end(), '\n', ' ');
    std::size_t begin = 0, end = v.size();
    while (begin < end && isBlank(v[begin])) ++begin;
    while (end > begin && isBlank(v[end - 1])) --end;
    return v.substr(begin, end - begin);
}

std::vector<std::optional<std::string>> values(const SettingsDocument &document)
{
    std::vector<std::optional<std::string>> out;
    for (const SettingKey &k : settingKeys()) out.push_back(document.value(k.section, k.key));
    return out;
}

// How many bytes of `before` the change between the two replaced, at most.
std::size_t changedBytes(std::string_view before, std::string_view after)
{
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return before.size() - prefix - suffix;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const SettingsDocument document(std::string{bytes});
    if (document.bytes().view() != bytes) fail("the bytes came back changed");
    const std::vector<std::optional<std::string>> before = values(document);

    // A start and an end without a change.
    SettingsDocument unchanged = document;
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i]) unchanged.setValue(settingKeys()[i].section, settingKeys()[i].key, *before[i]);
    if (unchanged.bytes().view() != bytes) fail("values given as they were changed the bytes");
    if (size < 2) return 0;

    const std::uint8_t choice = data[size - 1];
    const size_t index = choice % settingKeys().size();
    const SettingKey &k = settingKeys()[index];
    // Names match without regard to case: some runs name the key in capitals.
    const bool capitals = (choice / settingKeys().size()) % 2 == 1;
    const auto named = [&](std::string name) {
        if (capitals)
            for (char &c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return name;
    };
    const std::string section = named(k.section);
    const std::string key = named(k.key);
    const size_t length = std::min<size_t>(data[size - 2] % 8, size - 2);
    const std::string value(reinterpret_cast<const char *>(data + size - 2 - length), length);

    SettingsDocument changed = document;
    changed.setValue(section, key, value);
    const std::string after(changed.bytes().view());
    std::string pieces;
    changed.write([&](const char *data, std::size_t n) { pieces.append(data, n); });
    if (pieces != after) fail("the bytes written in pieces differ:", key);
    if (changed.value(k.section, k.key) != readBack(value)) fail("the value set does not read back:", key);
    std::vector<std::optional<std::string>> now = values(changed);
    for (size_t i = 0; i < now.size(); ++i)
        if (i != index && now[i] != before[i]) fail("another value changed:", settingKeys()[i].key);
    const std::size_t oldLength = before[index] ? before[index]->size() : 0;
    if (changedBytes(bytes, after) > oldLength) fail("bytes beyond the value changed:", key);

    SettingsDocument again = changed;
    again.setValue(section, key, value);
    if (again.bytes().view() != after) fail("the same value given twice changed the bytes:", key);

    const SettingsDocument reread(after);
    if (reread.bytes().view() != after) fail("the changed bytes came back changed");
    if (values(reread) != now) fail("the changed bytes read afresh differ");

    // A second key, given to the changed document, lands where it lands in its bytes read afresh.
    const SettingKey &second =
        settingKeys()[(index + 1 + data[0] % (settingKeys().size() - 1)) % settingKeys().size()];
    SettingsDocument further = changed;
    further.setValue(second.section, second.key, value);
    SettingsDocument furtherAfresh(after);
    furtherAfresh.setValue(second.section, second.key, value);
    if (further.bytes() != furtherAfresh.bytes())
        fail("a second key landed elsewhere than in the bytes read afresh:", second.key);
    return 0;
}
