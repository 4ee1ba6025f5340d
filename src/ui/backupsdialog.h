#pragma once

#include "backup/settingsbackups.h"

#include <QDialog>

class ComparisonTable;
class Form1;
class QLabel;
class QPushButton;
class QTreeWidget;

// "Backups…": the settings kept after every read, by station and time. The one chosen is
// shown side by side with the window's fields, and can be loaded into the window through
// "Load file", so that "Write data" then writes it.
class BackupsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BackupsDialog(Form1 &window, QWidget *parent = nullptr);

    // Lists the stations and their backups again, newest first.
    void refresh();
    // The backup chosen in the list, or empty.
    QString chosenFile() const;
    // "Load into the window": "Load file" of the chosen backup.
    void loadIntoWindow();

    QTreeWidget &list() const { return *m_list; }
    ComparisonTable &table() const { return *m_table; }
    QString statusText() const;

private:
    void showChosen();

    Form1 &m_window;
    SettingsBackups m_backups;
    QTreeWidget *m_list;
    ComparisonTable *m_table;
    QLabel *m_status;
    QPushButton *m_loadButton;
};
