#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

// What quelm-render was asked to do.
struct RenderOptions {
    bool help = false;
    QString settings;                 // empty: no file, every key at its default
    std::optional<QSize> displaySize; // none: the size the settings file gives the display
    QSize eyesSize{300, 160};
    QString display; // picture paths, empty when not asked for
    QString eyes;
    QString exportBase;
    QString csvBase; // BASE-plane.csv and BASE-epipolar.csv, empty when not asked for
};

// An argument that cannot be used; the message names it.
class UsageError : public std::runtime_error {
  public:
    explicit UsageError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// Options come as "--name VALUE" or "--name=VALUE", each at most once; anything else is refused.
RenderOptions parseRenderOptions(const QStringList &arguments);

// A size "WxH" of two positive integers.
QSize parseSize(const QString &option, const QString &text);

extern const char *const renderUsage;
