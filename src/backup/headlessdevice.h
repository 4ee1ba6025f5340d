#pragma once

#include "app/form1.h"
#include "backup/devicesteps.h"
#include "platform/qteventloop.h"
#include "platform/userdialogs.h"
#include "serial/systemserialline.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

// The window's dialogs for a model nobody sees: message boxes are collected (and held
// while asked to), file dialogs answer nothing.
class CollectedDialogs : public UserDialogs
{
public:
    void holdMessages(bool hold) { m_holding = hold; }
    QStringList takeHeldMessages();
    // Every message shown while not held, with its details.
    QStringList messages() const { return m_messages; }

    void message(const QString &text, const QString &details = QString()) override;
    bool confirm(const QString &, const QString & = QString()) override { return false; }
    QString chooseFile(const FileDialogRequest &) override { return QString(); }

private:
    bool m_holding = false;
    QStringList m_held;
    QStringList m_messages;
};

// A second window model of the window's device, without a view: the device the window's
// port stands for now (never a number counted afresh), the same PortSet.ini, its own
// serial line and its own waits in the same Qt event loop. It reads or writes the device
// while the window's fields stay as they are.
class HeadlessDevice : public QObject, public DeviceSteps
{
    Q_OBJECT
public:
    explicit HeadlessDevice(const Form1 &window, QObject *parent = nullptr);
    ~HeadlessDevice() override;

    Form1 &form() override { return m_form; }
    QString portName() const override;

    Outcome readSettings() override;
    Outcome saveSetupFile(const QString &path) override;
    Outcome loadSetupFile(const QString &path) override;
    Outcome writeSettings() override;
    void lookForPortsAgain() override;
    void holdMessages(bool hold) override { m_dialogs.holdMessages(hold); }
    QStringList takeHeldMessages() override { return m_dialogs.takeHeldMessages(); }
    void wait(int ms) override;
    bool isShuttingDown() const override { return m_loop.isInterrupted(); }

    // The messages its steps showed, each with its details, for a report.
    QStringList messages() const { return m_dialogs.messages(); }
    // Ends a read under way as a second press of "Read data" does, and ends any wait.
    void stop();
    bool isStopped() const { return m_stopped; }

private:
    Outcome run(CommandButton &button, Outcome::Operation operation);

    QtEventLoop m_loop;
    std::unique_ptr<SerialLine> m_line;
    CollectedDialogs m_dialogs;
    QTemporaryDir m_ownSettings;
    Form1 m_form;
    QString m_port;
    bool m_windowHasPortNames;
    bool m_stopped = false;
    // A window that closes stops what this model does for it.
    QTimer m_windowWatch;
};
