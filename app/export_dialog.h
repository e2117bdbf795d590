#pragma once

#include "chain/paint_lines.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace quelm::app {

// Asks for the export's name, proposing `proposed`; an empty name means the user cancelled.
using ExportNameDialog = std::function<QString(const QString &proposed)>;

// The answer to "replace the files that exist?": replace them, go back to the save dialog, or
// write nothing.
enum class ReplaceAnswer { Replace, Back, Cancel };
using ReplaceQuestion = std::function<ReplaceAnswer(const QStringList &existing)>;

// The save dialog of the export: its filter names the two files written.
ExportNameDialog exportNameDialog(QWidget *parent);
// The question asked once before files of the export are replaced.
ReplaceQuestion replaceQuestion(QWidget *parent);

// The whole request for a name: the save dialog, then, when a file of the name exists already,
// the question, back to the dialog with the name typed while the user says so. Gives the base
// name of the two files, or nothing when the user cancelled; `last` is the name proposed, and a
// confirmed base becomes the next one.
std::optional<QString> askExportBase(const ExportNameDialog &dialog, const ReplaceQuestion &question,
                                     QString &last);

// Where an export named so goes: the two files on disk, each replaced whole; nothing stays nothing.
std::optional<chain::ExportTarget> exportToFiles(const std::optional<QString> &base);

} // namespace quelm::app
