// The window's events of the firmware update: "Open ROM", "update" and the two timers,
// which forward to the update, and the window's texts that follow its progress.

#include "app/form1.h"
#include "firmware/firmwareimage.h"
#include "firmware/firmwareupdate.h"
#include "platform/userdialogs.h"

namespace {

QString imageKept()
{
    return Form1::tr("the firmware image cannot change until it has ended.");
}

QString progressText(const QString &state, int blocksSent, int blockCount)
{
    return state + Form1::tr(" update step:") +
           QString::number(FirmwareImage::progressPercent(blocksSent, blockCount)) +
           QLatin1Char('%');
}

} // namespace

QString Form1::portHeldByUpdate()
{
    return tr("the device can do nothing else until it has ended.");
}

void Form1::connectFirmwareUpdate()
{
    m_firmware = new FirmwareUpdate(*this);
    connect(this, &Form1::bytesReceived, m_firmware, &FirmwareUpdate::received);
    connect(this, &Form1::connectionLost, m_firmware, &FirmwareUpdate::lineLost);

    // The bar stands full whenever no transfer runs.
    connect(m_firmware, &FirmwareUpdate::progress, this, [this](int sent, int total) {
        ProgressBar1.setValue(sent == 0 ? total : sent);
        if (sent >= 1 && sent < total)
            Label2.setCaption(progressText(tr("updating，don't remove power"), sent, total));
    });
    connect(m_firmware, &FirmwareUpdate::loaderWaitTicked, this, [this](int tick, int lastTick) {
        Text3.setText(FirmwareImage::signPlaced(tick) + QLatin1Char('/') +
                      QString::number(lastTick));
    });
    connect(m_firmware, &FirmwareUpdate::finished, this, [this](const Outcome &outcome) {
        // Label2 keeps the transfer's last word until the next one.
        if (outcome.succeeded())
            Label2.setCaption(
                progressText(tr("update complete"), outcome.blocksSent, outcome.blocksInAll));
        else if (outcome.blocksInAll > 0)
            Label2.setCaption(
                progressText(tr("update failed"), outcome.blocksSent, outcome.blocksInAll));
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
    m_dialogs.message(tr("An update is running: ") + why);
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
    if (updateRefuses(imageKept()))
        return finish(Outcome::Result::Refused, tr("an update is running"));
    CommonDialog1.DialogTitle = QStringLiteral("打开");
    CommonDialog1.Filter = QStringLiteral("Bin文件(*.bin)|*.bin");
    CommonDialog1.FileName.clear();
    CommonDialog1.ShowOpen();
    const QString path = CommonDialog1.FileName;
    if (path.isEmpty())
        return finish(Outcome::Result::Cancelled);
    if (updateRefuses(imageKept()))
        return finish(Outcome::Result::Refused, tr("an update is running"));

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
    // Another operation has the port: the update would close it under that operation,
    // and a write cut short leaves the device half configured.
    if (!updateUnderWay() && !m_portOperation.isEmpty()) {
        m_dialogs.message(tr("Port is use or no"),
                          tr("\"%1\" is using the port. Press \"update\" once it has ended.")
                              .arg(m_portOperation));
        return finishOperation(Outcome::Operation::Update, Outcome::Result::Refused,
                               tr("\"%1\" is using the port").arg(m_portOperation));
    }
    if (updateGate && !updateGate())
        return finishOperation(Outcome::Operation::Update, Outcome::Result::Refused,
                               tr("it was not started"));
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
