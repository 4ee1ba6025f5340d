/*
 * Turns a firmware file into what the loader is sent. The file is read whole under a size cap and
 * padded with 0xFF to whole blocks. A five-byte header announces it, and each block frame ends in
 * an XorSum byte. blockCount, padded, header and blockFrame must get the same file length so that
 * the header's counts match the frames.
 */
#include "firmware/firmwareimage.h"

#include "firmware/module1.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstring>

namespace FirmwareImage {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QCoreApplication::translate("Form1", "Cannot open firmware file %1: %2")
                            .arg(path, file.errorString())
                            .toStdString());
    const QString tooLarge =
        QCoreApplication::translate(
            "Form1", "Firmware file too large: %1. The largest file accepted is %2 bytes.")
            .arg(path)
            .arg(maxFileLength);
    // Checked again after reading, which asks for one byte past the cap, because the size seen
    // before may not be what is read.
    if (file.size() > maxFileLength)
        throw FileError(tooLarge.toStdString());
    const QByteArray bytes = file.read(maxFileLength + 1);
    if (file.error() != QFileDevice::NoError)
        throw FileError(QCoreApplication::translate("Form1", "Cannot read firmware file %1: %2")
                            .arg(path, file.errorString())
                            .toStdString());
    if (bytes.size() > maxFileLength)
        throw FileError(tooLarge.toStdString());
    return bytes;
}

int blockCount(std::int32_t fileLength)
{
    // An exact multiple still gets one more block, all padding: a length of twice blockSize gives
    // 3.
    return fileLength / blockSize + 1;
}

QByteArray padded(const QByteArray &file)
{
    QByteArray image(qsizetype(blockCount(std::int32_t(file.size()))) * blockSize, char(0xFF));
    image.replace(0, file.size(), file);
    return image;
}

QByteArray header(std::int32_t fileLength)
{
    const int partBlock = fileLength % blockSize;
    const char bytes[] = {char(0x5E), char(partBlock / 256), char(partBlock % 256),
                          char(fileLength / blockSize), char(0xE5)};
    return QByteArray(bytes, sizeof bytes);
}

QByteArray blockFrame(const QByteArray &image, int blockNo)
{
    // Made at its full size at once: past the image's end it reads as padding.
    QByteArray frame(blockSize + 1, char(0xFF));
    const qsizetype from = qsizetype(blockNo) * blockSize;
    // A block past the image's end copies nothing and stays all 0xFF.
    const qsizetype part = std::clamp<qsizetype>(image.size() - from, 0, blockSize);
    if (part > 0)
        std::memcpy(frame.data(), image.constData() + from, size_t(part));
    frame[blockSize] = char(Module1::XorSum(frame));
    return frame;
}

int progressPercent(int blocksSent, int blockCount)
{
    const std::int64_t share = std::int64_t(100) * blocksSent;
    const std::int64_t whole = share / blockCount;
    const std::int64_t twiceRest = 2 * (share % blockCount);
    // Rounds half to even: 1 of 8 blocks is 12.5, which gives 12, and 3 of 8 is 37.5, which gives
    // 38.
    const bool roundUp = twiceRest > blockCount || (twiceRest == blockCount && whole % 2 == 1);
    return int(roundUp ? whole + 1 : whole);
}

QString signPlaced(std::int32_t counter)
{
    // 5 becomes " 5" and -3 stays "-3", so both take the same width.
    return counter < 0 ? QString::number(counter) : QLatin1Char(' ') + QString::number(counter);
}

} // namespace FirmwareImage
