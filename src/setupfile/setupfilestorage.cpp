/*
 * Reads and writes setup files whole. Writing goes through WholeFile with an in-place fallback.
 * Reading asks for one byte more than maxFileSize, so an oversized file is noticed without reading
 * all of it.
 */
#include "setupfile/setupfilestorage.h"

#include "files/wholefile.h"

#include <QCoreApplication>
#include <QFile>

namespace SetupFileStorage {

bool write(const QString &fileName, const QByteArray &content, QString *errorString)
{
    WholeFile::Options options;
    // In a folder the user may not create files in, the file is written over in place.
    options.inPlaceFallback = true;
    return WholeFile::write(fileName, content, errorString, options);
}

bool read(const QString &fileName, QByteArray *content, QString *errorString)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *errorString = file.errorString();
        return false;
    }
    *content = file.read(maxFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        *errorString = file.errorString();
        return false;
    }
    if (content->size() > maxFileSize) {
        // When size() reports more than the limit, the message gives that length. Otherwise only
        // the extra byte showed the excess, and the message says just that it holds more.
        const qint64 size = file.size();
        *errorString =
            size > maxFileSize
                ? QCoreApplication::translate("Form1",
                                              "it is %1 bytes long, and a setup file is at most "
                                              "%2 bytes")
                      .arg(size)
                      .arg(maxFileSize)
                : QCoreApplication::translate("Form1",
                                              "it holds more than %1 bytes, the most a setup "
                                              "file can hold")
                      .arg(maxFileSize);
        // Cleared so a failure never hands back partial content.
        content->clear();
        return false;
    }
    return true;
}

} // namespace SetupFileStorage
