#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

class ComparisonTable;
class Form1;
class HeadlessDevice;
class QLabel;
class QPushButton;

// "Compare with device…": the window's fields against the device's settings, read by a
// second, headless model (the window's fields are not touched), or against a setup file.
class CompareDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CompareDialog(Form1 &window, QWidget *parent = nullptr);

    // Reads the device and shows the comparison; refused while the window's port is in use
    // or an update runs.
    void compareWithDevice();
    // Asks for a setup file and shows the comparison.
    void compareWithFile();

    ComparisonTable &table() const { return *m_table; }
    QString statusText() const;

    void reject() override;

private:
    void showComparison(const QStringList &otherLines, const QString &otherTitle);
    void setBusy(bool busy);

    Form1 &m_window;
    ComparisonTable *m_table;
    QLabel *m_status;
    QPushButton *m_readButton;
    QPushButton *m_fileButton;
    QPushButton *m_closeButton;
    QPointer<HeadlessDevice> m_device;
    bool m_closeWhenDone = false;
};
