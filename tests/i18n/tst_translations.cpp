// Every text of the window has a finished translation: the sources are scanned afresh
// as scripts/update-translations.sh scans them, and each text found must be translated
// in every translations/*.ts, with the same placeholders.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// One message as readTs collects it; context is not part of the message element but comes from the
// last <name> read before it.
struct Message
{
    QString context;
    QString source;
    QString translation;
    // Taken from the translation element's type attribute; everyTextIsTranslated counts any
    // non-empty type as not translated.
    QString type; // "unfinished", "vanished", "obsolete", or empty when finished
};

// An element's text as lupdate means it: a control character stands as <byte value="xd"/>,
// and a plural translation's forms are joined by newlines.
QString elementText(QXmlStreamReader &xml)
{
    // Kept so the loop stops at the end of the element it began in (source or translation),
    // reading through the nested byte and numerusform elements on the way.
    const QString element = xml.name().toString();
    QString text;
    // A newline goes before every numerusform but the first, so the forms "a" and "b" give "a\nb".
    int forms = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("byte")) {
            bool ok = false;
            // The first character of the value is dropped and the rest read as hex: "xd" gives
            // "d", which is 13. A value that does not parse adds nothing.
            const uint code =
                xml.attributes().value(QLatin1String("value")).toString().mid(1).toUInt(&ok, 16);
            if (ok)
                text += QChar(char16_t(code));
        } else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform")) {
            if (forms++ > 0)
                text += QLatin1Char('\n');
        } else if (xml.isEndElement() && xml.name() == element) {
            break;
        }
    }
    return text;
}

// Walks the file once, carrying the latest <name> as the context. A message is appended only when
// its translation element is read, so a message without one is left out. On an open failure the
// list is empty; on an XML error the messages read so far are still returned. error is only
// written on failure, so callers pass an empty string and test it afterwards.
QList<Message> readTs(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // Starts a new record, so no source or type carries over from the previous message.
            message = Message{context, QString(), QString(), QString()};
        } else if (xml.name() == QLatin1String("source")) {
            message.source = elementText(xml);
        } else if (xml.name() == QLatin1String("translation")) {
            // Read before elementText, which moves the reader off the start element that holds the
            // attributes.
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            message.translation = elementText(xml);
            messages << message;
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return messages;
}

// The L is removed so %L1 and %1 count as the same marker, and the list is sorted so a translation
// may reorder them: "%L2 of %1" gives ["%1", "%2"]. Repeats stay in the list, so their counts must
// match too.
QStringList placeholders(const QString &text)
{
    static const QRegularExpression marker(QStringLiteral("%L?\\d+"));
    QStringList found;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found << it.next().captured().remove(QLatin1Char('L'));
    found.sort();
    return found;
}

// Only the direct subfolders of src are given to lupdate; files lying directly in src are not
// among them.
QStringList sourceFolders()
{
    QStringList folders;
    const QDir src(QStringLiteral(KS936_SOURCE_DIR "/src"));
    for (const QString &folder : src.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (folder != QLatin1String("cli")) // ks936-cli stays English
            folders << src.filePath(folder);
    }
    return folders;
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    void everyTextIsTranslated_data();
    void everyTextIsTranslated();
};

// One row per .ts file, named after the file; the last check fails the data function when the
// folder holds none, since no rows would otherwise pass silently.
void TestTranslations::everyTextIsTranslated_data()
{
    QTest::addColumn<QString>("tsFile");
    const QDir folder(QStringLiteral(KS936_SOURCE_DIR "/translations"));
    for (const QString &name : folder.entryList({QStringLiteral("*.ts")}, QDir::Files))
        QTest::newRow(qPrintable(name)) << folder.filePath(name);
    QVERIFY(!folder.entryList({QStringLiteral("*.ts")}, QDir::Files).isEmpty());
}

void TestTranslations::everyTextIsTranslated()
{
    QFETCH(QString, tsFile);
    QString error;
    const QList<Message> committed = readTs(tsFile, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // The texts in the sources now.
    QTemporaryDir scratch;
    // Written inside the temporary folder, so it is removed when scratch goes out of scope.
    const QString fresh = scratch.filePath(QStringLiteral("fresh.ts"));
    QProcess lupdate;
    // -no-obsolete keeps vanished texts out of the fresh list, and -extensions limits the scan to
    // .cpp and .h files.
    lupdate.start(QStringLiteral(KS936_LUPDATE),
                  QStringList{QStringLiteral("-no-obsolete"), QStringLiteral("-locations"),
                              QStringLiteral("none"), QStringLiteral("-extensions"),
                              QStringLiteral("cpp,h")} +
                      sourceFolders() + QStringList{QStringLiteral("-ts"), fresh});
    QVERIFY(lupdate.waitForFinished(120000));
    QCOMPARE(lupdate.exitCode(), 0);
    // A tr() outside any class or namespace has no context: lupdate leaves its text out,
    // so no check below could see that it is never translated.
    const QString warnings = QString::fromUtf8(lupdate.readAllStandardError() +
                                               lupdate.readAllStandardOutput());
    QVERIFY2(!warnings.contains(QLatin1String("cannot be called without context")),
             qPrintable(warnings));
    const QList<Message> found = readTs(fresh, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // An empty scan would leave nothing to check and pass on its own.
    QVERIFY(!found.isEmpty());

    QStringList problems;
    // A text is matched by context and source together, so the same source under another context
    // needs its own entry. Only the first problem of each text is reported: missing, then
    // unfinished or blank (whitespace alone counts as blank), then placeholders.
    for (const Message &text : found) {
        const auto entry =
            std::find_if(committed.cbegin(), committed.cend(), [&](const Message &m) {
                return m.context == text.context && m.source == text.source;
            });
        const QString where = QStringLiteral("%1 \"%2\"").arg(text.context, text.source);
        if (entry == committed.cend())
            problems << where + QStringLiteral(": missing; run scripts/update-translations.sh");
        else if (!entry->type.isEmpty() || entry->translation.trimmed().isEmpty())
            problems << where + QStringLiteral(": not translated");
        else if (placeholders(entry->translation) != placeholders(text.source))
            problems << where + QStringLiteral(": placeholders differ");
    }
    // Every problem is gathered first, so one failure lists all of them.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
