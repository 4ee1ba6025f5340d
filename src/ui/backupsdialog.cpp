/*
 * Lists the setting backups kept in the window's data folder, one branch per station with its
 * timed entries, and compares the chosen one with the settings the window shows. The constructor
 * builds the list, the comparison table, the status line and the load button, then fills the list
 * with refresh(). Making an entry current sends currentItemChanged to showChosen(), which reads
 * the file, fills the table, writes the status and enables loading. Loading answers the window's
 * next file dialog with the backup's path, clicks the window's load button, then compares again.
 */
#include "ui/backupsdialog.h"

#include "app/form1.h"
#include "backup/settingscomparison.h"
#include "setupfile/setupfileformat.h"
#include "setupfile/setupfilestorage.h"
#include "setupfile/shownsettings.h"
#include "ui/comparisontable.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The backup's path on entry rows; station rows hold none, so choosing a station reads as no
// choice.
constexpr int pathRole = Qt::UserRole + 1;
}

BackupsDialog::BackupsDialog(Form1 &window, QWidget *parent)
    : QDialog(parent), m_window(window), m_backups(window.dataFolder()),
      m_list(new QTreeWidget(this)), m_table(new ComparisonTable(this)), m_status(new QLabel(this)),
      m_loadButton(new QPushButton(tr("&Load into the window"), this))
{
    setObjectName(QStringLiteral("BackupsDialog"));
    setWindowTitle(tr("Backups"));
    m_list->setObjectName(QStringLiteral("BackupsList"));
    m_list->setAccessibleName(tr("Backups by station and time"));
    m_list->setHeaderLabels({tr("Station and time")});
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_status->setObjectName(QStringLiteral("BackupsStatus"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_status->setAccessibleName(tr("Backup shown"));
    m_loadButton->setObjectName(QStringLiteral("BackupsLoad"));
    m_loadButton->setEnabled(false);
    auto *closeButton = new QPushButton(tr("Close"), this);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_list);
    splitter->addWidget(m_table);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 520});
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_loadButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    resize(820, 560);

    connect(m_list, &QTreeWidget::currentItemChanged, this, &BackupsDialog::showChosen);
    connect(m_loadButton, &QPushButton::clicked, this, &BackupsDialog::loadIntoWindow);
    connect(closeButton, &QPushButton::clicked, this, &BackupsDialog::reject);
    // Filled before the dialog is shown, so it opens on the first backup's comparison.
    refresh();
}

QString BackupsDialog::statusText() const
{
    return m_status->text();
}

void BackupsDialog::refresh()
{
    m_list->clear();
    // Without a data folder no station is listed, and the status tells where backups would be
    // kept.
    const QStringList stations =
        m_window.dataFolder().isEmpty() ? QStringList() : m_backups.stations();
    QTreeWidgetItem *newest = nullptr;
    for (const QString &station : stations) {
        auto *stationItem = new QTreeWidgetItem(m_list, {station});
        for (const SettingsBackups::Entry &entry : m_backups.backupsOf(station)) {
            auto *item = new QTreeWidgetItem(
                stationItem, {entry.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
            item->setData(0, pathRole, entry.path);
            item->setToolTip(0, QDir::toNativeSeparators(entry.path));
            // The first entry under the first station that has any becomes current.
            if (!newest)
                newest = item;
        }
        stationItem->setExpanded(true);
    }
    if (newest) {
        // Makes showChosen() run through currentItemChanged, which fills the table and the status.
        m_list->setCurrentItem(newest);
    } else {
        m_table->setRowCount(0);
        m_status->setText(tr("No backups yet: the settings are kept after every successful "
                             "\"Read data\", in %1.")
                              .arg(QDir::toNativeSeparators(m_backups.folder())));
    }
}

QString BackupsDialog::chosenFile() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    return item ? item->data(0, pathRole).toString() : QString();
}

void BackupsDialog::showChosen()
{
    // A station row or no current item gives an empty path: loading is disabled and the table and
    // status stay as they were.
    const QString path = chosenFile();
    m_loadButton->setEnabled(!path.isEmpty());
    if (path.isEmpty())
        return;
    QByteArray content;
    QString reason;
    // An unreadable backup empties the table and shows the storage's reason next to the native
    // path.
    if (!SetupFileStorage::read(path, &content, &reason)) {
        m_table->setRowCount(0);
        m_status->setText(tr("Cannot read \"%1\": %2").arg(QDir::toNativeSeparators(path), reason));
        return;
    }
    const QList<SettingsComparison::Row> rows = SettingsComparison::compare(
        SetupFileFormat::lines(shownSettings(m_window)), SetupFileFormat::decode(content));
    // The current item is not null here, since its path is not empty.
    const QString title = m_list->currentItem()->text(0);
    m_table->showRows(rows, tr("Window"), tr("Backup"));
    // The count comes from the table, so the status agrees with the rows marked there; for example
    // 3 gives "3 fields of the window differ from the backup of …".
    const int differences = m_table->differences();
    m_status->setText(
        differences == 0   ? tr("The window holds the settings of the backup of %1.").arg(title)
        : differences == 1 ? tr("1 field of the window differs from the backup of %1.").arg(title)
                           : tr("%1 fields of the window differ from the backup of %2.")
                                 .arg(differences)
                                 .arg(title));
}

void BackupsDialog::loadIntoWindow()
{
    const QString path = chosenFile();
    if (path.isEmpty())
        return;
    // Exactly "Load file", its dialog answered with the backup.
    m_window.CommonDialog1.answerNextWith(path);
    m_window.Command4.click();
    // Compares again, so the status shows how the window stands against the backup after the load.
    showChosen();
}
