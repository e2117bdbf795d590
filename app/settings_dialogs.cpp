/*
 * Each function returns a callback that opens its box only when called, so making one shows
 * nothing; the parent it captures must outlive it.
 */
#include "app/settings_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace quelm::app {

namespace {

const QString settingsFilter = QStringLiteral("Settings (*.ini);;All files (*)");

} // namespace

SettingsFileDialog openSettingsDialog(QWidget *parent)
{
    return [parent] {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Open Settings"), QString(),
                                            settingsFilter);
    };
}

SettingsFileDialog saveSettingsDialog(QWidget *parent)
{
    return [parent] {
        // Nothing here adds .ini to a name typed without it.
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Save Settings As"), QString(),
                                            settingsFilter);
    };
}

ResetQuestion resetQuestion(QWidget *parent)
{
    return [parent] {
        // No is the default button and also what Escape gives, so only a chosen Yes returns true.
        return QMessageBox::question(parent, QStringLiteral("Quelm"),
                                     QStringLiteral("Give every control its default value?"),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };
}

} // namespace quelm::app
