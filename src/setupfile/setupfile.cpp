// "Save file" and "Load file": the settings shown in the window to a setup file, and
// a setup file back into the window through the line dispatcher.

#include "app/form1.h"
#include "platform/userdialogs.h"
#include "setupfile/setupfileformat.h"
#include "setupfile/setupfilestorage.h"
#include "setupfile/shownsettings.h"

#include <QDir>

namespace {

// A loaded line is shown in the status log and applied as the receive path applies a
// device line: one the dispatcher cannot complete (a callsign without "-", an address
// with too few commas) keeps what it filled before failing, and loading goes on.
void applyLoadedLine(Form1 &form, const QString &line)
{
    form.sRxLine = line.left(Form1::maxLineLength); // as the receive path keeps a line
    form.Text29.appendText(form.sRxLine + QStringLiteral("\r\n"));
    form.peizhi();
}

} // namespace

void Form1::Command5_Click()
{
    CommonDialog1.DialogTitle = tr("Save");
    CommonDialog1.Filter = tr("setup file(*.ini)|*.ini");
    CommonDialog1.InitDir = programFolder();
    CommonDialog1.Flags |= CommonDialog::OverwritePrompt;
    CommonDialog1.FileName.clear();
    CommonDialog1.ShowSave();
    const QString fileName = CommonDialog1.FileName;
    if (fileName.isEmpty()) // cancelled: no file is touched
        return finishOperation(Outcome::Operation::SaveFile, Outcome::Result::Cancelled);

    const QByteArray content =
        SetupFileFormat::encode(SetupFileFormat::lines(shownSettings(*this)));
    QString reason;
    if (!SetupFileStorage::write(fileName, content, &reason)) {
        const QString failure = tr("Cannot save the setup file \"%1\": %2")
                                    .arg(QDir::toNativeSeparators(fileName), reason);
        dialogs().message(failure);
        return finishOperation(Outcome::Operation::SaveFile, Outcome::Result::FileError, failure);
    }
    finishOperation(Outcome::Operation::SaveFile, Outcome::Result::Success);
}

void Form1::Command4_Click()
{
    CommonDialog1.DialogTitle = tr("Please choose fireware.");
    CommonDialog1.Filter = QStringLiteral("ini\u6587\u4EF6(*.ini)|*.ini"); // "ini文件"
    CommonDialog1.InitDir = programFolder();
    CommonDialog1.Flags = CommonDialog::HelpButton; // drops the save's overwrite confirmation
    CommonDialog1.FileName.clear();
    CommonDialog1.ShowOpen();
    const QString fileName = CommonDialog1.FileName;
    if (fileName.isEmpty()) // cancelled: nothing changes
        return finishOperation(Outcome::Operation::LoadFile, Outcome::Result::Cancelled);

    Text29.setText(fileName + QStringLiteral("\r\n\r\n"));
    QByteArray content;
    QString reason;
    const bool read = SetupFileStorage::read(fileName, &content, &reason);
    if (read) {
        for (const QString &line : SetupFileFormat::decode(content))
            applyLoadedLine(*this, line);
    }
    // "Write data" is enabled after a failed read as well.
    Command7.setEnabled(true);
    if (!read) {
        const QString failure = tr("Cannot load the setup file \"%1\": %2")
                                    .arg(QDir::toNativeSeparators(fileName), reason);
        dialogs().message(failure);
        return finishOperation(Outcome::Operation::LoadFile, Outcome::Result::FileError, failure);
    }
    finishOperation(Outcome::Operation::LoadFile, Outcome::Result::Success);
}
