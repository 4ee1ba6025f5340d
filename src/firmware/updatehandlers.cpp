// The window's events of the firmware update: "Open ROM", "update" and the two timers,
// which forward to the update, and the window's texts that follow its progress.

#include "app/form1.h"
#include "firmware/firmwareimage.h"
#include "firmware/firmwareupdate.h"
#include "platform/userdialogs.h"

namespace {

const QString imageKept = QStringLiteral("the firmware image cannot change until it has ended.");

QString progressText(const QString &state, int blocksSent, int blockCount)
{
    return state + QStringLiteral(" update step:") +
           QString::number(FirmwareImage::progressPercent(blocksSent, blockCount)) +
           QLatin1Char('%');
}

} // namespace

const QString Form1::portHeldByUpdate =
    QStringLiteral("the device can do nothing else until it has ended.");

void Form1::connectFirmwareUpdate()
{
    m_firmware = new FirmwareUpdate(*this);
    connect(this, &Form1::bytesReceived, m_firmware, &FirmwareUpdate::received);
    connect(this, &Form1::connectionLost, m_firmware, &FirmwareUpdate::lineLost);

    // The bar stands full whenever no transfer runs.
    connect(m_firmware, &FirmwareUpdate::progress, this, [this](int sent, int total) {
        ProgressBar1.setValue(sent == 0 ? total : sent);
        if (sent >= 1 && sent < total)
            Label2.setCaption(
                progressText(QStringLiteral("updating，don't remove power"), sent, total));
    });
    connect(m_firmware, &FirmwareUpdate::loaderWaitTicked, this, [this](int tick, int lastTick) {
        Text3.setText(FirmwareImage::signPlaced(tick) + QLatin1Char('/') +
                      QString::number(lastTick));
    });
    connect(m_firmware, &FirmwareUpdate::finished, this, [this](const Outcome &outcome) {
        // Label2 keeps the transfer's last word until the next one.
        if (outcome.succeeded())
            Label2.setCaption(progressText(QStringLiteral("update complete"), outcome.blocksSent,
                                           outcome.blocksInAll));
        else if (outcome.blocksInAll > 0)
            Label2.setCaption(progressText(QStringLiteral("update failed"), outcome.blocksSent,
                                           outcome.blocksInAll));
        emit operationFinished(outcome);
    });
}

bool Form1::updateUnderWay() const
{
    return m_firmware->underWay();
}

bool Form1::transferUnderWay() const
{
    return m_firmware->transferUnderWay();
}

bool Form1::updateRefuses(const QString &why)
{
    if (!updateUnderWay())
        return false;
    m_dialogs.message(QStringLiteral("An update is running: ") + why);
    return true;
}

void Form1::Command1_Click()
{
    Outcome opened;
    opened.operation = Outcome::Operation::OpenImage;
    const auto finish = [&](Outcome::Result result, const QString &reason = QString()) {
        opened.result = result;
        opened.reason = reason;
        emit operationFinished(opened);
    };
    // Also checked once the dialog has closed: an update may have started under it.
    if (updateRefuses(imageKept))
        return finish(Outcome::Result::Refused, QStringLiteral("an update is running"));
    CommonDialog1.DialogTitle = QStringLiteral("打开");
    CommonDialog1.Filter = QStringLiteral("Bin文件(*.bin)|*.bin");
    CommonDialog1.FileName.clear();
    CommonDialog1.ShowOpen();
    const QString path = CommonDialog1.FileName;
    if (path.isEmpty())
        return finish(Outcome::Result::Cancelled);
    if (updateRefuses(imageKept))
        return finish(Outcome::Result::Refused, QStringLiteral("an update is running"));

    QByteArray file;
    try {
        file = FirmwareImage::readFile(path);
    } catch (const FirmwareImage::FileError &error) {
        // The image loaded before stays, with its length and progress range.
        const QString reason = QString::fromStdString(error.what());
        Text29.appendText(QStringLiteral("\r\n") + reason);
        dialogs().message(reason);
        return finish(Outcome::Result::FileError, reason);
    }

    m_firmware->setImage(file);
    Text29.setText(QStringLiteral("文件：") + path);
    ProgressBar1.setMinimum(0);
    ProgressBar1.setMaximum(m_firmware->blockCount());
    finish(Outcome::Result::Success);
}

void Form1::Command2_Click()
{
    if (updateGate && !updateGate())
        return finishOperation(Outcome::Operation::Update, Outcome::Result::Refused,
                               QStringLiteral("it was not started"));
    m_firmware->press();
}

void Form1::Timer1_Timer()
{
    m_firmware->probeTick();
}

void Form1::Timer2_Timer()
{
    m_firmware->replyTick();
}
