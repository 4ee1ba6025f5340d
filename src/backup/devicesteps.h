#pragma once

#include "app/outcome.h"

#include <QString>
#include <QStringList>

class Form1;

// One device reached through a headless window model: each step is the window's own
// handler, run as a click runs it, returning the operation's outcome once it has ended.
// ks936-cli's session and the window's second model both offer it, so a sequence of
// steps (keeping the settings through an update) is written once.
class DeviceSteps
{
public:
    virtual ~DeviceSteps() = default;

    virtual Form1 &form() = 0;
    // The port as messages name it: "COM3 (/dev/ttyUSB0)" or a device path.
    virtual QString portName() const = 0;

    virtual Outcome readSettings() = 0;                     // "Read data"
    virtual Outcome saveSetupFile(const QString &path) = 0; // "Save file"
    virtual Outcome loadSetupFile(const QString &path) = 0; // "Load file"
    virtual Outcome writeSettings() = 0;                    // "Write data"

    // Opening the port list: a COM name finds its device again when the device has come
    // back under another name.
    virtual void lookForPortsAgain() = 0;
    // While held, message boxes are kept instead of shown; a step tried again and again
    // is then reported once, in summary.
    virtual void holdMessages(bool hold) = 0;
    virtual QStringList takeHeldMessages() = 0;

    // Waits without blocking the model's events.
    virtual void wait(int ms) = 0;
    // The program is shutting down: no step may go on waiting.
    virtual bool isShuttingDown() const = 0;
};
