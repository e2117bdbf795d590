#pragma once

#include "format/bytes.h"
#include "format/text_target.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelm::format {

// The settings file as the bytes it is made of, read as an INI file and changed value by value.
//
// Reading: a line whose first non-blank character is '[' opens a section, named by what stands
// up to the next ']' on the line (blanks around the name left out; a '[' with nothing after it
// takes its name from the next line that is not blank, and one without a ']' opens a section that
// matches no name); a line holding '=' after a non-empty key gives that key's value; a line
// starting with ';' or '#' is a comment; every other line is passed over. Keys and values are
// taken without the blanks and tabs around them; lines end at CR LF, LF or CR; a UTF-8 signature
// at the start is not part of the first line; nothing after a NUL byte is read. Section and key
// names match without regard to ASCII case; of a key that stands more than once in a section, or
// in sections of the same name, the last one is the one read and replaced.
//
// Changing a value replaces the bytes of that value alone; a key that is not there is added at the
// end of its section, and a section that is not there at the end of the file, in the file's own
// line ends. Every other byte stays as it was.
//
// A document keeps the bytes it was given and, beside them, less than twice their size (a file of
// the shortest lines takes the most), whatever lines they hold; finding a key costs about as much
// as the lines of its name, wherever they stand.
class SettingsDocument {
  public:
    explicit SettingsDocument(Bytes bytes = {});

    // How many documents this process has read from bytes. Reading is the one step whose cost
    // grows with the file; a document is read once, whatever is given values or added after.
    static std::uint64_t parses();

    // The file as it now stands: the bytes given, shared, while nothing has changed.
    Bytes bytes() const;
    // The same bytes handed to WRITE in pieces, for a file written as it comes.
    void write(const TextWriter &write) const;

    // The value of a key, or nothing when the key is missing. The document takes bytes as they
    // are; the program reads and writes them as UTF-8.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // The same bytes where they stand in the document, until it changes: a value may be megabytes.
    std::optional<std::string_view> valueView(std::string_view section, std::string_view key) const;

    // Gives a key a value, in its own place when it is there, else where the program writes it:
    // after the last line of its section (trailing comments and blank lines stay after it), or in
    // a new section after the last line of the file that is not a comment or blank. A value is
    // written as it reads back: on one line (line breaks become blanks), up to a NUL byte, without
    // blanks around it. Names are taken as the program writes them: no line break, no '=' in a
    // key, no ']' in a section, no blank at either end.
    void setValue(std::string_view section, std::string_view key, std::string_view value);

  private:
    // The bytes read and where their sections, keys and other lines stand; never changed once
    // read, so that every copy of the document shares it.
    class Index;

    enum class Kind { Blank, Header, Key, Other };
    // Where the key and the value stand in a key's line; `key` is false for a line without one.
    struct KeyPlace {
        bool key = false;
        std::ptrdiff_t keyBegin = 0, keyEnd = 0, valueBegin = 0, valueEnd = 0;
    };
    // A line the document added.
    struct Added {
        std::string text; // without its line end
        std::string end;  // CR LF, LF, CR, or nothing on the last line
        Kind kind = Kind::Blank;
        int owner = -1; // its section, in owners_; none for a blank line
        KeyPlace place;
    };
    // What stands at a boundary between two lines of the bytes read (an offset into them, after
    // the signature): bytes added to the end of the line before it, the lines added there, and the
    // LF bytes after it that now end the last of them (a CR added before an LF reads as one CR LF).
    struct Anchor {
        std::string suffix;
        std::vector<Added> lines;
        std::ptrdiff_t consumed = 0;
    };
    // A line of the bytes read whose value was given: its new text up to where its line end stands.
    struct Replaced {
        std::ptrdiff_t textEnd = 0;
        std::string text;
        KeyPlace place;
    };
    // A section that lines were added to: one of the bytes read (by where it starts, -1 for the
    // lines before any header) or one the document added, with the anchor its added lines stand at.
    struct Owner {
        std::string name;
        std::ptrdiff_t start = 0;
        std::ptrdiff_t anchor = -1;
    };
    // A place between two lines: before the INDEX-th added line at the anchor AT.
    struct Place {
        std::ptrdiff_t at = 0;
        size_t index = 0;
    };
    // A key found: a line of the bytes read (where it starts) or an added one.
    struct Found {
        std::ptrdiff_t source = -1;
        std::ptrdiff_t at = -1;
        size_t index = 0;
    };

    static KeyPlace readKey(std::string_view text);
    Added addedLine(std::string text, Kind kind, int owner) const;
    Found find(std::string_view section, std::string_view key) const;
    std::optional<std::string_view> valueOf(const Found &found) const;
    std::string_view sourceText(std::ptrdiff_t begin) const;
    size_t linesAt(std::ptrdiff_t at) const;
    Place end() const;
    Place afterOwnLines(int owner) const;
    int sourceOwner(std::ptrdiff_t start);
    std::optional<std::pair<Place, int>> endOfLastSection(std::string_view name);
    Place startOfSecondSection() const;
    Place endOfContent() const;
    void insertLines(Place place, std::vector<Added> added);

    std::shared_ptr<const Index> index_;
    std::map<std::ptrdiff_t, Anchor> anchors_;
    std::map<std::ptrdiff_t, Replaced> replaced_;
    std::vector<Owner> owners_;
};

} // namespace quelm::format
