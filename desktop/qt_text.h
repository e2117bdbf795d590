#pragma once

#include "format/bytes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quelm::desktop {

// Qt's texts and byte arrays as the core takes them, where they stand.

// A text's UTF-16 units.
inline std::u16string_view utf16(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()), static_cast<std::size_t>(text.size())};
}

inline std::string_view viewOf(const QByteArray &bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

inline QStringList qStrings(const std::vector<std::string> &texts)
{
    QStringList out;
    for (const std::string &t : texts) out << QString::fromStdString(t);
    return out;
}

inline std::vector<std::string> utf8Strings(const QStringList &texts)
{
    std::vector<std::string> out;
    for (const QString &t : texts) out.push_back(t.toStdString());
    return out;
}

inline QByteArray qBytes(std::string_view bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The bytes shared with the array, not copied: they stay while any copy of either lives.
inline format::Bytes bytesOf(const QByteArray &bytes)
{
    auto held = std::make_shared<const QByteArray>(bytes);
    const std::string_view view = viewOf(*held);
    return format::Bytes(view, std::move(held));
}

} // namespace quelm::desktop
