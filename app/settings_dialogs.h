#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace quelm::app {

// Asks for a settings file to open or to save to; an empty name means the user cancelled.
using SettingsFileDialog = std::function<QString()>;
// Asks whether every control is to go back to its default; true goes ahead.
using ResetQuestion = std::function<bool()>;

// "Open Settings…": an existing file.
SettingsFileDialog openSettingsDialog(QWidget *parent);
// "Save Settings As…": a file to write, asking before one that exists is replaced.
SettingsFileDialog saveSettingsDialog(QWidget *parent);
// "Reset All to Defaults": the question before the controls are reset.
ResetQuestion resetQuestion(QWidget *parent);

} // namespace quelm::app
