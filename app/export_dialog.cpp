/*
 * Asks the user where an export goes and turns the answer into a target on disk. askExportBase
 * runs the conversation through two functions handed to it, one for the save dialog and one for
 * the replace question, so it needs no widgets itself. exportToFiles then takes its result, an
 * absent name included.
 */
#include "app/export_dialog.h"

#include "chain/export_files.h"
#include "desktop/qt_text.h"
#include "desktop/replace_file.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace quelm::app {

using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;

ExportNameDialog exportNameDialog(QWidget *parent)
{
    return [parent](const QString &proposed) {
        // The question about existing files is the program's own: the dialog's would ask about
        // the name as typed, not about the two files that are written.
        return QFileDialog::getSaveFileName(parent, QString(), proposed,
                                            QStringLiteral("NAME.pla and NAME.epi (*.pla *.epi)"), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
}

ReplaceQuestion replaceQuestion(QWidget *parent)
{
    return [parent](const QStringList &existing) {
        QStringList names;
        // The question shows bare file names; the folder was chosen in the dialog just before.
        for (const QString &path : existing) names << QFileInfo(path).fileName();
        const QString text =
            existing.size() == 1
                ? QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(names[0])
                : QStringLiteral("%1 already exist.\nDo you want to replace them?")
                      .arg(names.join(QStringLiteral(" and ")));
        const QMessageBox::StandardButton answer =
            QMessageBox::question(parent, QStringLiteral("Quelm"), text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
        // Escape and the box's close button count as Cancel, so they end the export instead of
        // reopening the save dialog.
        if (answer == QMessageBox::Yes) return ReplaceAnswer::Replace;
        if (answer == QMessageBox::No) return ReplaceAnswer::Back;
        return ReplaceAnswer::Cancel;
    };
}

std::optional<QString> askExportBase(const ExportNameDialog &dialog, const ReplaceQuestion &question,
                                     QString &last)
{
    QString proposed = last;
    for (;;) {
        const QString typed = dialog(proposed);
        if (typed.isEmpty()) return std::nullopt;
        // The disk is consulted through the function passed in, about the paths chooseExport
        // derives from the typed name.
        const ExportChoice choice = chooseExport(typed.toStdString(), [](const std::string &path) {
            return QFileInfo::exists(QString::fromStdString(path));
        });
        if (!choice.existing.empty()) {
            const ReplaceAnswer answer = question(desktop::qStrings(choice.existing));
            if (answer == ReplaceAnswer::Cancel) return std::nullopt;
            if (answer == ReplaceAnswer::Back) {
                // The dialog reopens with the rejected name, ready to be edited, while last keeps
                // its earlier value.
                proposed = typed;
                continue;
            }
        }
        // Only an accepted name gets here, so cancelling at either step leaves the next proposal
        // unchanged.
        last = QString::fromStdString(choice.base);
        return last;
    }
}

std::optional<ExportTarget> exportToFiles(const std::optional<QString> &base)
{
    if (!base) return std::nullopt;
    return ExportTarget(base->toStdString(), desktop::openReplacement);
}

} // namespace quelm::app
