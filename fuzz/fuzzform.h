#pragma once

#include "fakedialogs.h"
#include "fakeserialline.h"
#include "fuzzcheck.h"
#include "virtualeventloop.h"

#include "app/form1.h"
#include "firmware/firmwareupdate.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <array>
#include <memory>
#include <utility>
#include <vector>

// What the targets that drive the window model share: a folder for the files they hand
// it, and the headless window on the virtual clock.
namespace fuzzform {

// A folder of the target's own for the whole run: the window's program folder, and where
// the files the target picks in its dialogs are written.
inline const QString &folder()
{
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

// Writes the bytes to a file of that folder and returns its path.
inline QString writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(folder()).filePath(name);
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   file.write(bytes) == bytes.size(),
               QStringLiteral("cannot write %1").arg(path));
    return path;
}

// The window model after start-up, with a fake serial line and scripted dialogs. With a
// port, the system has that one serial device, which opens, as COM1.
struct HeadlessForm
{
    VirtualEventLoop loop;
    FakeSerialLine line{loop};
    FakeDialogs dialogs;
    Form1 form;

    explicit HeadlessForm(const QString &port = QString())
        : form(Form1::Platform{loop, line, dialogs, folder(),
                               [port] {
                                   return port.isEmpty()
                                              ? QList<SystemPort>()
                                              : QList<SystemPort>{{port, QString(), true}};
                               },
                               QString(), QString(),
                               // No look at the machine, whose ports these are not.
                               [](const QString &) { return QString(); }})
    {
        if (!port.isEmpty())
            line.openablePorts.insert(port);
        form.Form_Load();
    }
};

// Every control of the window model, the hex record Text1 included. A control added to
// Form1 belongs here too, or a reused model would carry it from one input to the next.
inline QList<Control *> allControls(Form1 &f)
{
    return {&f.Frame1,      &f.Label3,     &f.LabelCallsign, &f.Text4,      &f.Label9,
            &f.Combo5,      &f.LabelPass,  &f.Text5,         &f.Frame5,     &f.LabelBacklight,
            &f.Combo16,     &f.LabelUnit,  &f.Combo4,        &f.Label6,     &f.Text8,
            &f.Label11,     &f.Text7,      &f.Frame4,        &f.LabelFreq,  &f.Text31,
            &f.LabelMHz,    &f.Label21,    &f.Text32,        &f.Check1,     &f.LabelPath,
            &f.Combo7,      &f.LabelTxVol, &f.Combo6,        &f.LabelAlias, &f.Combo8,
            &f.LabelServer, &f.Combo3,     &f.LabelTxTime,   &f.Text10,     &f.LabelFilter,
            &f.Text11,      &f.Frame6,     &f.LabelSsid,     &f.Text34,     &f.LabelWifiPass,
            &f.Text33,      &f.Command8,   &f.Frame2,        &f.Label5,     &f.Combo2,
            &f.LabelIp,     &f.LabelMask,  &f.LabelGate,     &f.LabelDns,   &f.Text13,
            &f.Text14,      &f.Text15,     &f.Text16,        &f.Text17,     &f.Text18,
            &f.Text19,      &f.Text20,     &f.Text21,        &f.Text22,     &f.Text23,
            &f.Text24,      &f.Text25,     &f.Text26,        &f.Text27,     &f.Text28,
            &f.Text29,      &f.Frame3,     &f.Text12,        &f.Text6,      &f.Combo1,
            &f.Command6,    &f.Command4,   &f.Command1,      &f.Command0,   &f.Command7,
            &f.Command5,    &f.Command2,   &f.ProgressBar1,  &f.Text3,      &f.Label22,
            &f.Command9,    &f.Text30,     &f.Text2,         &f.Text9,      &f.Command3,
            &f.Label2,      &f.Text1};
}

// What a control shows, and restoring it. Text boxes get their text back without their
// change handler, which would run on the old text's account.
class ControlState
{
public:
    explicit ControlState(Control *control) : m_control(control)
    {
        m_enabled = control->isEnabled();
        if (auto *box = qobject_cast<TextBox *>(control)) {
            m_text = box->text();
        } else if (auto *combo = qobject_cast<ComboBox *>(control)) {
            m_text = combo->text();
            m_items = combo->items();
            m_toolTips = combo->itemToolTips();
        } else if (auto *caption = qobject_cast<CaptionControl *>(control)) {
            m_text = caption->caption();
            if (auto *check = qobject_cast<CheckBox *>(control))
                m_numbers = {check->value(), 0, 0};
        } else if (auto *bar = qobject_cast<ProgressBar *>(control)) {
            m_numbers = {bar->minimum(), bar->maximum(), bar->value()};
        }
    }

    void restore() const
    {
        if (m_control->isEnabled() != m_enabled)
            m_control->setEnabled(m_enabled);
        if (auto *box = qobject_cast<TextBox *>(m_control)) {
            if (box->text() != m_text) {
                const auto onChange = std::exchange(box->onChange, nullptr);
                box->setText(m_text);
                box->onChange = onChange;
            }
        } else if (auto *combo = qobject_cast<ComboBox *>(m_control)) {
            if (combo->items() != m_items || combo->itemToolTips() != m_toolTips)
                combo->setItems(m_items, m_toolTips);
            if (combo->text() != m_text)
                combo->setText(m_text);
        } else if (auto *caption = qobject_cast<CaptionControl *>(m_control)) {
            if (caption->caption() != m_text)
                caption->setCaption(m_text);
            if (auto *check = qobject_cast<CheckBox *>(m_control))
                check->setValue(m_numbers[0]);
        } else if (auto *bar = qobject_cast<ProgressBar *>(m_control)) {
            bar->setMinimum(m_numbers[0]);
            bar->setMaximum(m_numbers[1]);
            bar->setValue(m_numbers[2]);
        }
    }

private:
    Control *m_control;
    bool m_enabled = true;
    QString m_text;
    QStringList m_items;
    QStringList m_toolTips;
    std::array<int, 3> m_numbers{};
};

// A digest of long contents, so that a state stays short enough to compare and print.
inline QString digest(const QByteArray &bytes)
{
    return QStringLiteral("%1 bytes %2")
        .arg(bytes.size())
        .arg(QString::fromLatin1(
            QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(12)));
}

// Everything an input can change in the headless window that a test or the user can see,
// one line each: every control, the form's flags and line, the timers, the port, the
// update, the dialogs' records, the clock and the files of the folder. A model used
// again and a new one that took the same input must give the same.
inline QStringList stateOf(HeadlessForm &window)
{
    Form1 &f = window.form;
    QStringList state;
    for (Control *control : allControls(f)) {
        QString line = control->name() +
                       (control->isEnabled() ? QStringLiteral(" on ") : QStringLiteral(" off "));
        if (auto *box = qobject_cast<TextBox *>(control)) {
            line += digest(box->text().toUtf8());
        } else if (auto *combo = qobject_cast<ComboBox *>(control)) {
            line += combo->text() + QLatin1Char('|') + combo->items().join(QLatin1Char(',')) +
                    QLatin1Char('|') + combo->itemToolTips().join(QLatin1Char(','));
        } else if (auto *caption = qobject_cast<CaptionControl *>(control)) {
            line += caption->caption();
            if (auto *check = qobject_cast<CheckBox *>(control))
                line += QStringLiteral(" value %1").arg(check->value());
        } else if (auto *bar = qobject_cast<ProgressBar *>(control)) {
            line += QStringLiteral("%1..%2 at %3")
                        .arg(bar->minimum())
                        .arg(bar->maximum())
                        .arg(bar->value());
        }
        state << line;
    }
    state
        << QStringLiteral("flags %1 %2 %3 %4 %5")
               .arg(f.bConnectOk)
               .arg(f.bReadEnd)
               .arg(f.bFreqSaved)
               .arg(f.bWifiOk)
               .arg(f.bEeramReset)
        << QStringLiteral("sRxLine %1").arg(digest(f.sRxLine.toUtf8()))
        << QStringLiteral("timers %1 %2 %3 %4")
               .arg(f.Timer1.isEnabled())
               .arg(f.Timer1.interval())
               .arg(f.Timer2.isEnabled())
               .arg(f.Timer2.interval())
        << QStringLiteral("port %1 open %2 settings %3 opened %4 lost %5 waiting %6 buffers "
                          "%7 %8 %9 %10 %11")
               .arg(f.MSComm1.CommPort())
               .arg(f.MSComm1.PortOpen())
               .arg(f.MSComm1.Settings(), f.MSComm1.openedName(), f.MSComm1.lostReason())
               .arg(window.line.bytesAvailable())
               .arg(f.MSComm1.InBufferSize)
               .arg(f.MSComm1.OutBufferSize)
               .arg(f.MSComm1.RThreshold)
               .arg(f.MSComm1.InputMode)
               .arg(f.MSComm1.InputLen)
        << QStringLiteral("line written %1 opened %2 times")
               .arg(digest(window.line.written()))
               .arg(window.line.openCount())
        << QStringLiteral("dialog %1|%2|%3|%4|%5")
               .arg(f.CommonDialog1.DialogTitle, f.CommonDialog1.Filter, f.CommonDialog1.InitDir)
               .arg(f.CommonDialog1.Flags)
               .arg(f.CommonDialog1.FileName)
        << QStringLiteral("update phase %1 length %2 file %3 image %4 block %5 tries %6 "
                          "ready %7 frame %8")
               .arg(int(f.firmware().phase()))
               .arg(f.firmware().lRomLen())
               .arg(digest(f.firmware().abRomFile()), digest(f.firmware().abRomImage()))
               .arg(f.firmware().lBlockNo())
               .arg(f.firmware().lTryCount())
               .arg(f.firmware().bLoaderReady())
               .arg(digest(f.firmware().abBlock()))
        << QStringLiteral("messages %1|%2|%3 files asked %4 answers %5")
               .arg(window.dialogs.messages.join(QLatin1Char('|')),
                    window.dialogs.details.join(QLatin1Char('|')),
                    window.dialogs.questions.join(QLatin1Char('|')))
               .arg(window.dialogs.fileRequests.size())
               .arg(window.dialogs.fileAnswers.size())
        << QStringLiteral("clock %1 queued %2").arg(window.loop.nowMs()).arg(window.loop.pending());
    QDirIterator files(folder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList fileStates;
    while (files.hasNext()) {
        QFile file(files.next());
        fileStates << QStringLiteral("file %1 %2")
                          .arg(files.fileName(),
                               digest(file.open(QIODevice::ReadOnly) ? file.readAll()
                                                                     : QByteArray()));
    }
    fileStates.sort();
    return state + fileStates;
}

// Set KS936_FUZZ_CHECK_REUSE=1 to run every input twice, on the model used again and on a
// new one, and check that both end in the same state (scripts/fuzz.sh does so with the
// saved inputs before it fuzzes).
inline bool checkingReuse()
{
    static const bool checking = qEnvironmentVariableIsSet("KS936_FUZZ_CHECK_REUSE");
    return checking;
}

// The window model built once and put back in its start-up state after every input:
// building one costs about a millisecond, a thousand inputs a second at most.
class ReusedForm
{
public:
    explicit ReusedForm(const QString &port = QString())
        : m_port(port), m_window(std::make_unique<HeadlessForm>(port))
    {
        Form1 &f = m_window->form;
        for (Control *control : allControls(f))
            m_controls.emplace_back(control);
        m_sRxLine = f.sRxLine;
        m_commPort = f.MSComm1.CommPort();
        m_settings = f.MSComm1.Settings();
        m_buffers = {f.MSComm1.InBufferSize, f.MSComm1.OutBufferSize, f.MSComm1.RThreshold,
                     f.MSComm1.InputMode, f.MSComm1.InputLen};
        m_dialog = {f.CommonDialog1.DialogTitle, f.CommonDialog1.Filter, f.CommonDialog1.InitDir,
                    f.CommonDialog1.FileName};
        m_dialogFlags = f.CommonDialog1.Flags;
        m_timers = {f.Timer1.isEnabled(), f.Timer2.isEnabled()};
        m_image = f.firmware().abRomFile();
        m_line = m_window->line.state();
    }

    // The window as after start-up: every control, the form's state, the port, the
    // dialogs, the image, and a new clock with the timers as they started.
    HeadlessForm &reset()
    {
        HeadlessForm &w = *m_window;
        Form1 &f = w.form;
        FUZZ_CHECK(!f.firmware().underWay(),
                   QStringLiteral("an update still runs after the input: the model cannot be "
                                  "used again"));
        f.Timer1.setEnabled(false);
        f.Timer2.setEnabled(false);
        f.MSComm1.setPortOpen(false);
        w.loop.restart();
        w.line.restore(m_line);
        w.dialogs = FakeDialogs();
        for (const ControlState &control : m_controls)
            control.restore();
        f.sRxLine = m_sRxLine;
        f.bConnectOk = f.bReadEnd = f.bFreqSaved = f.bWifiOk = f.bEeramReset = 0;
        f.MSComm1.setCommPort(m_commPort);
        f.MSComm1.setSettings(m_settings);
        f.MSComm1.InBufferSize = m_buffers[0];
        f.MSComm1.OutBufferSize = m_buffers[1];
        f.MSComm1.RThreshold = m_buffers[2];
        f.MSComm1.InputMode = m_buffers[3];
        f.MSComm1.InputLen = m_buffers[4];
        f.MSComm1.clearLostReason();
        f.CommonDialog1.DialogTitle = m_dialog[0];
        f.CommonDialog1.Filter = m_dialog[1];
        f.CommonDialog1.InitDir = m_dialog[2];
        f.CommonDialog1.FileName = m_dialog[3];
        f.CommonDialog1.Flags = m_dialogFlags;
        if (f.firmware().abRomFile() != m_image || f.firmware().lBlockNo() != 0)
            f.firmware().setImage(m_image);
        // In the order the window model creates them, so that their ticks queue alike.
        f.Timer1.setEnabled(m_timers[0]);
        f.Timer2.setEnabled(m_timers[1]);
        return w;
    }

    // The window, as start-up or the last reset() left it.
    HeadlessForm &window() { return *m_window; }

    // A new window model, as the reused one was when it was built: for checkingReuse().
    std::unique_ptr<HeadlessForm> fresh() const { return std::make_unique<HeadlessForm>(m_port); }

private:
    QString m_port;
    std::unique_ptr<HeadlessForm> m_window;
    std::vector<ControlState> m_controls;
    QString m_sRxLine;
    int m_commPort = 0;
    QString m_settings;
    std::array<int, 5> m_buffers{};
    std::array<QString, 4> m_dialog;
    int m_dialogFlags = 0;
    std::array<bool, 2> m_timers{};
    QByteArray m_image;
    FakeSerialLine::State m_line;
};

// Runs `input` on the reused window model; with checkingReuse(), also on a new one, and
// checks that both end alike. `input` must leave nothing that outlives it connected to
// the model.
template <typename Input> void runOn(ReusedForm &reused, Input input)
{
    // Put back after the input rather than before the next one: what the input allocated
    // is freed within it, as with a model of its own, so that libFuzzer's leak check
    // (which runs an input again when its allocations and frees differ) stays quiet.
    const auto putBack = qScopeGuard([&reused] { reused.reset(); });
    HeadlessForm &window = reused.window();
    input(window);
    if (!checkingReuse())
        return;
    const QStringList usedAgain = stateOf(window);
    const std::unique_ptr<HeadlessForm> fresh = reused.fresh();
    input(*fresh);
    const QStringList asNew = stateOf(*fresh);
    qsizetype line = 0;
    while (line < usedAgain.size() && line < asNew.size() && usedAgain[line] == asNew[line])
        ++line;
    FUZZ_CHECK(
        usedAgain == asNew,
        QStringLiteral("the model used again ends in another state than a new one: "
                       "%1, a new one %2")
            .arg(fuzzcheck::shown(usedAgain.value(line)), fuzzcheck::shown(asNew.value(line))));
}

// For LLVMFuzzerInitialize: the application object Qt needs, for the whole run.
inline void startApplication(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    folder();
}

} // namespace fuzzform
