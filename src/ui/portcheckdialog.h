#pragma once

#include <QDialog>

#include <functional>

class QPlainTextEdit;
class QPushButton;

// "Check ports…": what the port check finds for every serial device, with Copy. The
// check only reads the system, but a machine with many processes makes its look at every
// open file slow, so it runs on a pooled thread and the window keeps answering.
class PortCheckDialog : public QDialog
{
    Q_OBJECT
public:
    // The report's text; by default the check of every serial device of this system.
    using Check = std::function<QString()>;

    explicit PortCheckDialog(QWidget *parent = nullptr, Check check = Check());

    // Runs the check (unless one is running); the report replaces the text when it is in.
    void runCheck();
    bool isChecking() const { return m_checking; }
    QString reportText() const;

signals:
    void reportShown();

private:
    void showReport(const QString &report);

    Check m_check;
    QPlainTextEdit *m_report;
    QPushButton *m_copy;
    QPushButton *m_again;
    bool m_checking = false;
};
