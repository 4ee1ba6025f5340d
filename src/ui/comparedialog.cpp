/*
 * Compares the settings the window shows with a second set: those read from the device by a
 * headless model, or those in a chosen setup file. Both paths end in showComparison(), which fills
 * the table and writes a status naming the other side. readSettings() returns only once the read
 * has ended; while it runs, m_device is set and the read and file buttons are disabled. Closing
 * during a read sets m_closeWhenDone and stops the device, and the dialog closes once
 * readSettings() returns and the device has been released.
 */
#include "ui/comparedialog.h"

#include "app/form1.h"
#include "backup/headlessdevice.h"
#include "backup/readbackups.h"
#include "backup/settingsbackups.h"
#include "platform/userdialogs.h"
#include "setupfile/setupfileformat.h"
#include "setupfile/setupfilestorage.h"
#include "setupfile/shownsettings.h"
#include "ui/comparisontable.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

CompareDialog::CompareDialog(Form1 &window, QWidget *parent)
    : QDialog(parent), m_window(window), m_table(new ComparisonTable(this)),
      m_status(new QLabel(this)), m_readButton(new QPushButton(tr("&Read the device"), this)),
      m_fileButton(new QPushButton(tr("Compare with a &file…"), this)),
      m_closeButton(new QPushButton(tr("Close"), this))
{
    setObjectName(QStringLiteral("CompareDialog"));
    setWindowTitle(tr("Compare with device"));
    m_status->setObjectName(QStringLiteral("CompareStatus"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_status->setAccessibleName(tr("Comparison result"));
    m_readButton->setObjectName(QStringLiteral("CompareReadDevice"));
    m_fileButton->setObjectName(QStringLiteral("CompareWithFile"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_readButton);
    buttons->addWidget(m_fileButton);
    buttons->addStretch();
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);
    resize(640, 560);

    connect(m_readButton, &QPushButton::clicked, this, &CompareDialog::compareWithDevice);
    connect(m_fileButton, &QPushButton::clicked, this, &CompareDialog::compareWithFile);
    connect(m_closeButton, &QPushButton::clicked, this, &CompareDialog::reject);
}

QString CompareDialog::statusText() const
{
    return m_status->text();
}

// Close stays enabled, so reject() can stop a read under way.
void CompareDialog::setBusy(bool busy)
{
    m_readButton->setEnabled(!busy);
    m_fileButton->setEnabled(!busy);
}

void CompareDialog::compareWithDevice()
{
    // A request while a read is under way is ignored.
    if (m_device)
        return;
    // The headless read needs the port, so it waits until the window's port is closed and no
    // update runs.
    if (m_window.updateUnderWay() || m_window.MSComm1.PortOpen()) {
        m_status->setText(tr("The window is using the port: compare once its operation has "
                             "ended."));
        return;
    }
    setBusy(true);
    // m_device is a QPointer, so it reads as null if the device is destroyed while this dialog
    // still refers to it.
    auto *device = new HeadlessDevice(m_window, this);
    m_device = device;
    m_status->setText(tr("Reading the device on %1…").arg(device->portName()));
    // A read of the device is kept like the window's own.
    std::unique_ptr<ReadBackups> backups;
    if (!m_window.dataFolder().isEmpty())
        backups = std::make_unique<ReadBackups>(device->form(), m_window.dataFolder());
    const Outcome read = device->readSettings();
    // The lines as the device sent them: its fields would show a code the window has no
    // item for as nothing.
    const QStringList deviceLines = device->form().receivedSettings.lines();
    const QString port = device->portName();
    const QStringList messages = device->messages();
    // Released while the device's form, which it was given, still exists.
    backups.reset();
    // Cleared first, so a later reject() closes the dialog at once.
    m_device = nullptr;
    device->deleteLater();
    setBusy(false);
    // A close asked for during the read ends the dialog here, without showing any result.
    if (m_closeWhenDone)
        return QDialog::reject();
    // A read that lacks a setting is still compared: the row says what is missing.
    if (!read.succeeded() && read.result != Outcome::Result::Incomplete) {
        QString text = tr("The device on %1 was not read: %2").arg(port, read.reason);
        if (!messages.isEmpty())
            text += QLatin1Char('\n') + messages.join(QLatin1Char('\n'));
        m_status->setText(text);
        return;
    }
    showComparison(deviceLines, tr("Device"));
}

void CompareDialog::compareWithFile()
{
    FileDialogRequest request;
    request.title = tr("Compare with a setup file");
    request.filter = tr("Setup files (*.ini)");
    // Starts in the backup folder when there is a data folder, otherwise in the program's folder.
    const SettingsBackups backups(m_window.dataFolder());
    request.initialFolder =
        m_window.dataFolder().isEmpty() ? m_window.programFolder() : backups.folder();
    const QString path = m_window.dialogs().chooseFile(request);
    // A cancelled file dialog gives an empty path and changes nothing.
    if (path.isEmpty())
        return;
    QByteArray content;
    QString reason;
    if (!SetupFileStorage::read(path, &content, &reason)) {
        m_status->setText(tr("Cannot read \"%1\": %2").arg(QDir::toNativeSeparators(path), reason));
        return;
    }
    const QStringList lines = SetupFileFormat::decode(content);
    // A file that decodes to no settings only sets the status; the table keeps its last
    // comparison.
    if (!SettingsComparison::holdsSettings(lines)) {
        m_status->setText(tr("\"%1\" is not a setup file.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    showComparison(lines, QFileInfo(path).fileName());
}

// The window is always the left column. Example: 1 differing row gives "1 field differs between
// the window and Device."
void CompareDialog::showComparison(const QStringList &otherLines, const QString &otherTitle)
{
    const QList<SettingsComparison::Row> rows =
        SettingsComparison::compare(SetupFileFormat::lines(shownSettings(m_window)), otherLines);
    m_table->showRows(rows, tr("Window"), otherTitle);
    const int differences = m_table->differences();
    m_status->setText(
        differences == 0 ? tr("The window and %1 hold the same settings.").arg(otherTitle)
        : differences == 1
            ? tr("1 field differs between the window and %1.").arg(otherTitle)
            : tr("%1 fields differ between the window and %2.").arg(differences).arg(otherTitle));
}

void CompareDialog::reject()
{
    // A read under way ends first; the dialog closes when it has.
    if (m_device) {
        // The device is asked to stop; compareWithDevice() closes the dialog once readSettings()
        // returns.
        m_closeWhenDone = true;
        m_device->stop();
        return;
    }
    QDialog::reject();
}
