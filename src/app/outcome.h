#pragma once

#include "serial/openfailure.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

// How an operation the user started ended. The window shows it in its own texts and
// message boxes; ks936-cli turns it into an exit status and a line on standard error.
struct Outcome
{
    enum class Operation
    {
        Read,      // "Read data"
        Write,     // "Write data"
        Wifi,      // "Apply"
        Restart,   // "restart"
        Update,    // "update", from the reset to the last block
        OpenImage, // "Open ROM"
        SaveFile,  // "Save file"
        LoadFile,  // "Load file"
    };

    enum class Result
    {
        Success,
        Refused,         // it did not start: an update is running, or no image to send
        Cancelled,       // the user chose no file, or a second press stopped it
        PortNotOpened,   // `openFailure` says why
        NoAnswer,        // the device (or its loader) did not answer
        NotAcknowledged, // the device answered, but did not confirm the settings
        SettingsLeftOut, // some settings could not be sent: `leftOut` names them
        Incomplete,      // the read ended, but not every setting came: `leftOut` names them
        Mismatch,        // read back after a write, some fields differ: `leftOut` names them
        LineLost,        // the device went away; `reason` says how
        SendFailed,      // the port refused what was to be sent
        Stalled,         // the loader fell silent in the middle of the transfer
        FileError,       // a file could not be read or written; `reason` says why
    };

    Operation operation = Operation::Read;
    Result result = Result::Success;
    // The failure in a few words, for a message ("the device hung up", "the file is not
    // there"): the system's reason where there is one.
    QString reason;
    std::optional<OpenFailure> openFailure;
    // Each setting that was not sent, with why: "Status: it holds "€", which the serial
    // line cannot carry"; after an incomplete read, each setting that did not come ("Pass").
    QStringList leftOut;
    // Each setting that was sent without the control characters it holds, with them:
    // "Status: <TAB>". The operation still succeeds.
    QStringList controlsLeftOut;
    // The update: blocks sent when it ended, and blocks in the whole image.
    int blocksSent = 0;
    int blocksInAll = 0;

    bool succeeded() const { return result == Result::Success; }

    static Outcome of(Operation operation, Result result, const QString &reason = QString())
    {
        Outcome outcome;
        outcome.operation = operation;
        outcome.result = result;
        outcome.reason = reason;
        return outcome;
    }
};

Q_DECLARE_METATYPE(Outcome)
