/*
 * Simulates the device end of the serial line: bytes from the host pass through the m_fromHost
 * pacer into process, which applies the byte hang-up fault and routes by mode. In text mode,
 * handleLine answers commands or changes m_settings. "REBOOT#" leads through Booting into the
 * loader, where scanForProbeOrHeader answers a probe and a header starts a transfer of block
 * frames that completeFrame checks by XOR and stores. Every delay goes through later() on the
 * EventLoop, and each mode change bumps m_epoch so that timers from an earlier mode do nothing.
 * Replies go out through send, which logs them as they leave and pushes them into the m_toHost
 * pacer.
 */
#include "devicemodel.h"

#include <QMetaMethod>
#include <QPointer>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kBlockSize = 2048;
// A frame on the line is one block followed by one XOR byte, 2049 bytes in all.
constexpr int kFrameSize = kBlockSize + 1;
// Text beyond this many bytes on one line is dropped, but the line still ends at its CR or LF.
constexpr int kMaxLineLength = 4096;
// A frame that has stopped after the length of a probe or header, with the line quiet
// this long, was a probe or header and not the start of a block.
constexpr int kFrameGapMs = 50;

// kReady answers a probe and closes a header; kNext and kAgain are the two replies whose effect on
// the host's counter m_hostCounter tracks.
constexpr char kReady = char(0xE5);
constexpr char kNext = char(0xC5);
constexpr char kAgain = char(0x55);
// The probe is matched as these four bytes in a row, in the scan and as a whole short frame.
constexpr char kProbeBytes[] = {0x5F, 0x00, 0x00, char(0xF5)};

QByteArray probe()
{
    // fromRawData wraps the static array without copying it, which is fine because the array lives
    // for the whole program.
    return QByteArray::fromRawData(kProbeBytes, sizeof kProbeBytes);
}

bool isHeader(const QByteArray &bytes, int at)
{
    // A header is five bytes, 0x5E first and kReady last; "at + 4 < size" requires all five to be
    // present, so a header cut off at the end of the buffer is not matched yet.
    return at + 4 < bytes.size() && bytes[at] == char(0x5E) && bytes[at + 4] == kReady;
}

int findHeader(const QByteArray &bytes)
{
    // Tries each 0x5E in turn, so a 0x5E that is not followed four bytes later by kReady is passed
    // over and a later one can still match.
    for (int at = bytes.indexOf(char(0x5E)); at >= 0; at = bytes.indexOf(char(0x5E), at + 1)) {
        if (isHeader(bytes, at))
            return at;
    }
    return -1;
}

QString hex(const QByteArray &bytes)
{
    // For example, a 30-byte buffer shows its first 24 bytes as upper-case hex pairs, followed by
    // " ... (30 bytes)".
    constexpr int kShown = 24;
    QString text = QString::fromLatin1(bytes.left(kShown).toHex(' ').toUpper());
    if (bytes.size() > kShown)
        text += QStringLiteral(" ... (%1 bytes)").arg(bytes.size());
    return text;
}

// A text line for the log: printable ASCII as it is, anything else as \xHH.
QString printable(const QByteArray &line)
{
    QString text;
    for (const char c : line) {
        const auto byte = uchar(c);
        if (byte >= 0x20 && byte < 0x7F)
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return text;
}

// The XOR of no bytes is 0.
char xorOf(const QByteArray &bytes)
{
    char sum = 0;
    for (const char c : bytes)
        sum ^= c;
    return sum;
}

} // namespace

// Both pacers deliver after line time, inbound to process and outbound to the transmit signal; the
// generator is seeded from the fault seed, so the same seed gives the same garbage.
DeviceModel::DeviceModel(EventLoop &loop, DeviceOptions options, QObject *parent)
    : QObject(parent), m_loop(loop), m_options(std::move(options)), m_settings(m_options.settings),
      m_fromHost(loop, m_options.baudRate, [this](const QByteArray &bytes) { process(bytes); }),
      m_toHost(loop, m_options.baudRate, [this](const QByteArray &bytes) { emit transmit(bytes); }),
      m_random(m_options.faults.garbageSeed)
{
    m_fromHost.setEnabled(m_options.pacing);
    m_toHost.setEnabled(m_options.pacing);

    // Fault names are compared in their short form, however the user wrote them.
    DeviceFaults &faults = m_options.faults;
    // Counts are keyed by short name, so "SETUP#" or "AT+FREQ," in a fault must be cut down to
    // match; if two keys cut to the same name, the later key in map order wins.
    for (QByteArray &name : faults.ignored)
        name = commandName(name);
    QMap<QByteArray, int> answerFrom;
    for (auto it = faults.answerFrom.cbegin(); it != faults.answerFrom.cend(); ++it)
        answerFrom.insert(commandName(it.key()), it.value());
    faults.answerFrom = answerFrom;

    if (faults.garbageEveryMs > 0) {
        // The timer is kept as a member so that dropLine can stop the garbage by resetting it.
        m_garbageTimer = loop.createTimer(faults.garbageEveryMs,
                                          [this] { sendGarbage(m_options.faults.garbageLength); });
        m_garbageTimer->setEnabled(true);
    }
}

DeviceModel::~DeviceModel() = default;

QByteArray DeviceModel::commandName(const QByteArray &text)
{
    // Cuts at the first comma, then strips any trailing '#' characters, so "SETUP##" gives "SETUP"
    // and empty text gives an empty name.
    const int comma = text.indexOf(',');
    QByteArray name = comma < 0 ? text : text.left(comma);
    while (name.endsWith('#'))
        name.chop(1);
    return name;
}

int DeviceModel::commandCount(const QByteArray &command) const
{
    // value() returns 0 for names never counted, including every uncounted line.
    return m_counts.value(commandName(command));
}

void DeviceModel::receive(const QByteArray &fromHost)
{
    // Once the line has hung up, new bytes never enter the pacer; process checks the mode again
    // for bytes that were already under way.
    if (m_mode != Mode::HungUp)
        m_fromHost.push(fromHost);
}

void DeviceModel::process(const QByteArray &bytes)
{
    if (m_mode == Mode::HungUp)
        return;
    QByteArray chunk = bytes;
    const qint64 limit = m_options.faults.hangUpAfterBytes;
    // For example, with a limit of 100 and 95 bytes already received, a 10-byte chunk is cut to 5;
    // reaching the limit exactly also drops the line.
    const bool drop = limit > 0 && m_bytesReceived + chunk.size() >= limit;
    if (drop)
        chunk.truncate(int(limit - m_bytesReceived));
    m_bytesReceived += chunk.size();

    switch (m_mode) {
    case Mode::Text:
        processText(chunk);
        break;
    case Mode::Booting:
        log(QStringLiteral("host> (booting, not heard) %1").arg(hex(chunk)));
        break;
    case Mode::Loader:
        processLoader(chunk);
        break;
    case Mode::HungUp:
        break;
    }
    // The line drops only after the last bytes are handled, so they are acted on, but any answer
    // they posted finds HungUp when it is due and never leaves.
    if (drop)
        dropLine(QStringLiteral("after %1 bytes from the host").arg(limit));
}

void DeviceModel::processText(const QByteArray &bytes)
{
    // The bytes between two line ends are taken as one run: a long stream without line
    // ends costs a search, not a step per byte.
    const char *next = bytes.constData();
    const char *const end = next + bytes.size();
    const auto find = [end](const char *from, char c) {
        const void *found = std::memchr(from, c, size_t(end - from));
        return found ? static_cast<const char *>(found) : end;
    };
    // Only the next CR and the next LF are kept, and only the one just consumed is searched for
    // again, so each byte is scanned at most once per terminator.
    const char *cr = find(next, '\r');
    const char *lf = find(next, '\n');
    while (next < end) {
        // A line handled earlier in this chunk may have changed the mode.
        if (m_mode != Mode::Text) {
            // REBOOT# was the last line; what follows it falls into the boot.
            return;
        }
        const char *lineEnd = std::min(cr, lf);
        const qsizetype room = kMaxLineLength - m_line.size();
        if (room > 0)
            m_line.append(next, std::min<qsizetype>(room, lineEnd - next));
        // A line with no end yet stays in m_line until a later chunk ends it.
        if (lineEnd == end)
            return;
        next = lineEnd + 1;
        if (lineEnd == cr)
            cr = find(next, '\r');
        else
            lf = find(next, '\n');

        // The buffer is emptied before handling, so the next line starts empty whatever handleLine
        // does.
        const QByteArray line = m_line;
        m_line.clear();
        // "\r\n" ends a line at the CR and then yields an empty line at the LF, which is skipped
        // here, so CR LF counts as one line end.
        if (line.isEmpty())
            continue;
        handleLine(line);
        const int limit = m_options.faults.hangUpAfterLines;
        // Only non-empty lines count toward the limit, heard or not; the line that reaches the
        // limit has already been acted on.
        if (limit > 0 && ++m_linesReceived >= limit) {
            dropLine(QStringLiteral("after %1 lines from the host").arg(limit));
            return;
        }
    }
}

void DeviceModel::handleLine(const QByteArray &line)
{
    // The printable text is only built when someone listens to the log.
    if (logging())
        log(QStringLiteral("host> %1").arg(printable(line)));
    const QByteArray name = commandName(line);
    // The count goes up before the heard check, so with answerFrom set to 3, the third try has a
    // count of 3 and is heard.
    if (isCounted(name))
        ++m_counts[name];
    if (!heard(name)) {
        log(QStringLiteral("      (not heard: fault)"));
        return;
    }

    // Matches are exact, so "SETUP" without "#" falls through to the value parsing and is logged
    // as unknown.
    if (line == "SETUP#") {
        answerLines({"CONNECT"});
        return;
    }
    if (line == "AT+READ#") {
        QList<QByteArray> answer = m_settings.readAnswer();
        // Drops every answer line that starts with any prefix listed in omittedLines.
        answer.removeIf([this](const QByteArray &sent) {
            return std::any_of(m_options.faults.omittedLines.cbegin(),
                               m_options.faults.omittedLines.cend(),
                               [&](const QByteArray &start) { return sent.startsWith(start); });
        });
        answerLines(answer);
        return;
    }
    if (line == "AT+RESET#") {
        const QByteArray version = m_settings.version; // firmware does not change
        m_settings = DeviceSettings::factory();
        m_settings.version = version;
        emit settingsChanged();
        answerLines({"eeram reset"});
        return;
    }
    if (line == "REBOOT#") {
        reboot();
        return;
    }

    // "AT+X,value#": the value runs from the first "," to the final "#", and may itself
    // hold "," or "#".
    const int comma = line.indexOf(',');
    if (comma < 0 || !line.endsWith('#')) {
        log(QStringLiteral("      (unknown, not answered)"));
        return;
    }
    // For example, with "AT+X,ab#" (size 8, comma at 4), mid(5, 2) gives "ab".
    const QByteArray value = line.mid(comma + 1, line.size() - comma - 2);
    if (name == "AT+WIFI") {
        // The split is at the first comma, so a Wi-Fi name cannot hold a comma, but a password
        // can.
        const int split = value.indexOf(',');
        m_settings.wifiName = split < 0 ? value : value.left(split);
        m_settings.wifiPassword = split < 0 ? QByteArray() : value.mid(split + 1);
        emit settingsChanged();
        answerLines({"WIFI Write success"});
        return;
    }
    // Names that the settings do not know get no answer and emit no signal.
    if (!m_settings.apply(name, value)) {
        log(QStringLiteral("      (unknown, not answered)"));
        return;
    }
    emit settingsChanged();
    // Of the settings that apply succeeds on, only AT+FREQ gets an answer line.
    if (name == "AT+FREQ")
        answerLines({"freq save"});
}

void DeviceModel::reboot()
{
    log(QStringLiteral("      rebooting"));
    m_mode = Mode::Booting;
    // The epoch is captured, so a mode change before the boot time has run (a hang-up, for
    // example) turns this timer into a no-op.
    const int epoch = ++m_epoch;
    m_line.clear();
    later(m_options.bootTimeMs, [this, epoch] {
        if (epoch == m_epoch)
            enterLoader();
    });
}

void DeviceModel::enterLoader()
{
    m_mode = Mode::Loader;
    const int epoch = ++m_epoch;
    m_phase = LoaderPhase::AwaitProbe;
    m_scan.clear();
    m_frame.clear();
    log(QStringLiteral("      loader listening"));
    // One check is posted per loader session; extendLoaderWindow only moves the deadline, and
    // checkLoaderWindow posts itself again for whatever time is left.
    m_loaderDeadlineMs = m_loop.nowMs() + m_options.loaderWindowMs;
    later(m_options.loaderWindowMs, [this, epoch] { checkLoaderWindow(epoch); });
}

void DeviceModel::extendLoaderWindow()
{
    m_loaderDeadlineMs = m_loop.nowMs() + m_options.loaderWindowMs;
}

void DeviceModel::checkLoaderWindow(int epoch)
{
    if (epoch != m_epoch || m_mode != Mode::Loader)
        return;
    const std::int64_t now = m_loop.nowMs();
    // For example, with an 8000 ms window and a frame at 3000 ms, the deadline becomes 11000; the
    // check at 8000 re-posts itself for 3000 ms.
    if (now < m_loaderDeadlineMs)
        later(int(m_loaderDeadlineMs - now), [this, epoch] { checkLoaderWindow(epoch); });
    else
        leaveLoader(QStringLiteral("loader window closed"));
}

void DeviceModel::leaveLoader(const QString &why)
{
    log(QStringLiteral("      %1, back to text mode").arg(why));
    m_mode = Mode::Text;
    // The bump makes any pending boot, firmware or window timer stale.
    ++m_epoch;
    m_line.clear();
}

// After a completed transfer the device starts the new firmware: deaf for the start
// time, then back to text commands with the settings it kept.
void DeviceModel::startFirmware()
{
    log(QStringLiteral("      transfer done, starting the firmware"));
    m_mode = Mode::Booting;
    const int epoch = ++m_epoch;
    m_line.clear();
    later(m_options.startTimeMs, [this, epoch] {
        if (epoch == m_epoch)
            leaveLoader(QStringLiteral("firmware started"));
    });
}

void DeviceModel::processLoader(const QByteArray &bytes)
{
    // While receiving, a block is logged once it is complete, not as hex chunk by chunk.
    if (m_phase != LoaderPhase::Receiving)
        log(QStringLiteral("host> %1").arg(hex(bytes)));
    QByteArray pending = bytes;
    // The loop runs because one chunk can hold the end of a frame and the start of the next, or a
    // header and the first frame's bytes.
    while (!pending.isEmpty() && m_mode == Mode::Loader) {
        switch (m_phase) {
        case LoaderPhase::Receiving: {
            // For example, with 2000 bytes already framed and 100 arriving, 49 complete the frame
            // and 51 begin the next.
            const int take = std::min<int>(pending.size(), kFrameSize - m_frame.size());
            m_frame += pending.left(take);
            pending.remove(0, take);
            extendLoaderWindow();
            // completeFrame may stall, hang up or start the firmware, and the loop condition and
            // switch see that change.
            if (m_frame.size() == kFrameSize)
                completeFrame();
            break;
        }
        case LoaderPhase::Stalled:
            pending.clear();
            break;
        case LoaderPhase::AwaitProbe:
        case LoaderPhase::AwaitHeader:
            m_scan += pending;
            pending.clear();
            scanForProbeOrHeader();
            if (m_phase == LoaderPhase::Receiving) {
                pending = m_scan; // bytes after the header begin the first frame
                m_scan.clear();
            }
            break;
        }
    }
    // Bytes left over when the loop ends with the device back in text mode are read as command
    // lines.
    if (!pending.isEmpty() && m_mode == Mode::Text)
        processText(pending);

    // A frame that ends after exactly a probe or a header may really be one; block data would keep
    // coming, so a gap check decides.
    const bool shortFrame = (m_frame.size() == 4 && m_frame == probe()) ||
                            (m_frame.size() == 5 && isHeader(m_frame, 0));
    if (m_mode == Mode::Loader && m_phase == LoaderPhase::Receiving && shortFrame) {
        // The byte count marks this moment, so any byte that arrives before the check proves the
        // frame was block data.
        const qint64 mark = m_bytesReceived;
        later(kFrameGapMs, [this, mark] { checkFrameAfterGap(mark); });
    }
}

void DeviceModel::scanForProbeOrHeader()
{
    for (;;) {
        const int probeAt = m_scan.indexOf(probe());
        // A header counts only once a probe has been answered.
        const int headerAt = m_phase == LoaderPhase::AwaitHeader ? findHeader(m_scan) : -1;
        if (probeAt < 0 && headerAt < 0) {
            // Four bytes are kept: enough for a probe's first three bytes or a header's first four
            // to be completed by the next read.
            m_scan = m_scan.right(4); // a probe or header may be cut across reads
            return;
        }
        // Whichever comes first wins; a probe while awaiting a header is answered again.
        if (headerAt < 0 || (probeAt >= 0 && probeAt < headerAt)) {
            // Bytes before the probe are discarded along with it.
            m_scan.remove(0, probeAt + int(sizeof kProbeBytes));
            ++m_counts["probe"];
            // A probe that is not heard leaves the phase unchanged, and the scan goes on to look
            // for the next probe.
            if (heard("probe")) {
                answerLoader(kReady, m_options.replyDelayMs);
                m_phase = LoaderPhase::AwaitHeader;
                extendLoaderWindow();
            } else {
                log(QStringLiteral("      (probe not heard: fault)"));
            }
            continue;
        }
        const QByteArray header = m_scan.mid(headerAt, 5);
        m_scan.remove(0, headerAt + 5);
        ++m_counts["header"];
        if (heard("header")) {
            // Whatever is left in m_scan after the header is handed back by processLoader as the
            // start of the first frame.
            startTransfer(header);
            return;
        }
        log(QStringLiteral("      (header not heard: fault)"));
    }
}

void DeviceModel::checkFrameAfterGap(qint64 byteCountThen)
{
    // If the state has changed or more bytes have come since the mark, the short frame was block
    // data and stays in m_frame.
    if (m_mode != Mode::Loader || m_phase != LoaderPhase::Receiving ||
        m_bytesReceived != byteCountThen)
        return;
    const QByteArray frame = m_frame;
    m_frame.clear();
    // With no new bytes since the mark, the frame is still exactly a probe or a header, as
    // processLoader found.
    if (frame == probe()) {
        ++m_counts["probe"];
        log(QStringLiteral("      probe during a transfer: transfer dropped"));
        if (heard("probe")) {
            answerLoader(kReady, m_options.replyDelayMs);
            m_phase = LoaderPhase::AwaitHeader;
        } else {
            m_phase = LoaderPhase::AwaitProbe;
        }
        return;
    }
    ++m_counts["header"];
    log(QStringLiteral("      header during a transfer: transfer restarts"));
    // A header that is not heard leaves the old transfer running, with its partial frame
    // discarded.
    if (heard("header"))
        startTransfer(frame);
}

void DeviceModel::startTransfer(const QByteArray &header)
{
    // The header gives the true length as N whole blocks plus H*256 + L bytes; N + 1
    // blocks follow, the last one padded.
    const int high = uchar(header[1]);
    const int low = uchar(header[2]);
    const int blocks = uchar(header[3]);
    m_trueLength = blocks * kBlockSize + high * 256 + low;
    m_blockCount = blocks + 1;
    m_blocksAccepted = 0;
    m_incoming = QByteArray(m_blockCount * kBlockSize, char(0xFF));
    m_stored = QVector<bool>(m_blockCount, false);
    m_hostCounter = 0;
    m_frame.clear();
    m_phase = LoaderPhase::Receiving;
    extendLoaderWindow();
    log(QStringLiteral("      transfer of %1 bytes in %2 blocks")
            .arg(m_trueLength)
            .arg(m_blockCount));
    askForNextBlock(m_options.replyDelayMs);
}

void DeviceModel::askForNextBlock(int delayMs)
{
    // 0xC5 makes the host send the block at its counter and then advance, so that block is the one
    // the next frame carries.
    m_frameIndex = m_hostCounter++;
    answerLoader(kNext, delayMs);
}

void DeviceModel::askForBlockAgain(int delayMs)
{
    // 0x55 leaves the host's counter where it is, so the next frame carries the block at the
    // counter; after a 0xC5 that is one past the frame just checked.
    m_frameIndex = m_hostCounter;
    answerLoader(kAgain, delayMs);
}

void DeviceModel::completeFrame()
{
    const QByteArray frame = m_frame;
    m_frame.clear();
    ++m_framesReceived;
    ++m_counts["block"];
    const DeviceFaults &faults = m_options.faults;
    const int index = m_frameIndex;
    const int number = index + 1;
    // Frames count toward the hang-up whether their checksum holds or not, and before anything
    // else is checked.
    if (faults.hangUpAfterBlocks > 0 && m_framesReceived >= faults.hangUpAfterBlocks) {
        dropLine(QStringLiteral("after %1 block frames").arg(m_framesReceived));
        return;
    }
    // A frame past the last block is not stored and gets no reply.
    if (index >= m_blockCount) {
        log(QStringLiteral("host> a frame beyond the last block: ignored"));
        return;
    }

    const QByteArray block = frame.left(kBlockSize);
    const char sum = xorOf(block);
    const bool sumHolds = sum == frame[kBlockSize];
    log(QStringLiteral("host> block %1 of %2, checksum %3 (%4)")
            .arg(number)
            .arg(m_blockCount)
            .arg(uchar(frame[kBlockSize]), 2, 16, QLatin1Char('0'))
            .arg(
                sumHolds
                    ? QStringLiteral("holds")
                    : QStringLiteral("wrong, XOR is %1").arg(uchar(sum), 2, 16, QLatin1Char('0'))));
    if (!sumHolds) {
        // 0x55 brings back only the block at the host's counter. A block the host has
        // already counted past can never come again: rather than flash a wrong image,
        // the loader abandons the transfer and falls silent.
        if (index == m_hostCounter) {
            askForBlockAgain(m_options.replyDelayMs);
        } else {
            m_phase = LoaderPhase::Stalled;
            log(QStringLiteral("      block %1 spoilt and cannot come again: transfer abandoned")
                    .arg(number));
        }
        return;
    }

    m_incoming.replace(index * kBlockSize, kBlockSize, block);
    // A block can arrive twice (after a refusal), but it is counted only once, so m_blocksAccepted
    // never exceeds m_blockCount.
    if (!m_stored[index]) {
        m_stored[index] = true;
        ++m_blocksAccepted;
    }
    // For example, with stallAfterBlocks at 2, the third accepted block is stored but gets no
    // reply.
    if (faults.stallAfterBlocks >= 0 && m_blocksAccepted > faults.stallAfterBlocks) {
        m_phase = LoaderPhase::Stalled;
        log(QStringLiteral("      loader stalls (fault)"));
        return;
    }
    // The host closes the line right after the frame it sent on reaching its last block.
    if (index == m_blockCount - 1 && m_hostCounter == m_blockCount &&
        m_blocksAccepted == m_blockCount) {
        m_image = m_incoming.left(m_trueLength);
        m_incoming.clear();
        log(QStringLiteral("      image complete: %1 bytes").arg(m_image.size()));
        // The final 0xC5 waits for the flash time, but imageReceived is emitted at once, before
        // that reply leaves.
        answerLoader(kNext, m_options.flashTimeMs);
        emit imageReceived(m_image);
        startFirmware();
        return;
    }
    // m_refusedOnce is never cleared, so the refusal happens once in the model's life, not once
    // per transfer.
    if (faults.refuseBlock == number && !m_refusedOnce) {
        m_refusedOnce = true;
        log(QStringLiteral("      block %1 refused once (fault)").arg(number));
        askForBlockAgain(m_options.replyDelayMs);
        return;
    }
    askForNextBlock(m_options.flashTimeMs);
}

void DeviceModel::dropLine(const QString &why)
{
    log(QStringLiteral("      line dropped %1 (fault)").arg(why));
    m_mode = Mode::HungUp;
    ++m_epoch;
    // Both pacers are emptied and the garbage timer stopped; the epoch bump makes pending loader
    // and boot timers stale, and send's events check for HungUp.
    m_fromHost.clear();
    m_toHost.clear();
    m_garbageTimer.reset();
    emit hangUp();
}

bool DeviceModel::isCounted(const QByteArray &name) const
{
    // Counted names are these fixed commands, the settings commands, and any names a fault
    // mentions, which keeps m_counts bounded.
    static const QByteArray textCommands[] = {"SETUP", "AT+READ", "AT+RESET", "REBOOT", "AT+WIFI"};
    const DeviceFaults &faults = m_options.faults;
    return std::find(std::begin(textCommands), std::end(textCommands), name) !=
               std::end(textCommands) ||
           DeviceSettings::isCommand(name) || faults.ignored.contains(name) ||
           faults.answerFrom.contains(name);
}

bool DeviceModel::heard(const QByteArray &name)
{
    const DeviceFaults &faults = m_options.faults;
    // A name listed as ignored is never heard, even if answerFrom also names it.
    if (faults.ignored.contains(name))
        return false;
    const auto from = faults.answerFrom.constFind(name);
    // A name missing from answerFrom is always heard.
    return from == faults.answerFrom.cend() || m_counts.value(name) >= from.value();
}

void DeviceModel::answerLines(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    QStringList entries;
    for (const QByteArray &line : lines) {
        if (logging())
            entries += QStringLiteral("dev > %1").arg(printable(line));
        // Every line gets CR LF, and all the lines leave as one send after one delay.
        bytes += line + "\r\n";
    }
    send(bytes, m_options.replyDelayMs, entries);
}

void DeviceModel::answerLoader(char code, int delayMs)
{
    QByteArray bytes(1, code);
    // The stray 0x00 goes out in the same send, ahead of the reply code.
    if (m_options.faults.strayByte)
        bytes.prepend('\0');
    send(bytes, delayMs, {QStringLiteral("dev > %1").arg(hex(bytes))});
}

void DeviceModel::send(const QByteArray &bytes, int delayMs, const QStringList &entries)
{
    // Log entries are written when the bytes leave, not when the answer is decided.
    later(delayMs, [this, bytes, entries] {
        if (m_mode == Mode::HungUp)
            return;
        // The burst goes out once, just before whichever answer leaves first.
        if (!m_burstSent && m_options.faults.garbageBurst > 0) {
            m_burstSent = true;
            sendGarbage(m_options.faults.garbageBurst);
        }
        for (const QString &entry : entries)
            log(entry);
        m_toHost.push(bytes);
    });
}

void DeviceModel::sendGarbage(int length)
{
    if (m_mode == Mode::HungUp || length <= 0)
        return;
    QByteArray bytes(length, '\0');
    // bounded(256) gives each byte a value from 0 to 255.
    for (char &c : bytes)
        c = char(m_random.bounded(256));
    log(QStringLiteral("dev > garbage %1").arg(hex(bytes)));
    m_toHost.push(bytes);
}

void DeviceModel::later(int delayMs, std::function<void()> event)
{
    // The QPointer makes an event that comes due after the model is destroyed do nothing.
    QPointer<DeviceModel> self(this);
    // Negative delays are posted as 0.
    m_loop.post(
        [self, event = std::move(event)] {
            if (self)
                event();
        },
        std::max(0, delayMs));
}

void DeviceModel::log(const QString &entry)
{
    emit logged(m_loop.nowMs(), entry);
}

bool DeviceModel::logging() const
{
    // Checks whether any receiver is connected to logged, so callers can skip building entries
    // when no one is listening.
    return isSignalConnected(QMetaMethod::fromSignal(&DeviceModel::logged));
}
