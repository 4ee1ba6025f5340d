// The window in Simplified Chinese shows translated texts, and yet what it sends to the
// device and writes to a setup file is, byte for byte, what it does in English.

#include "../protocol/operationfixture.h"
#include "devicelink.h"
#include "ui/language.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Session
{
    QByteArrayList sent;
    QByteArray savedFile;
    QString readCaption; // "Read data", as the window shows it
    QString statusLog;   // the status log after the write
};

// Reads the simulated device, edits a few fields, writes them back, saves a setup file
// and sends the WiFi settings, all in the language given.
Session runSession(const QString &language, const QString &folder)
{
    const Language shown(language);
    OperationFixture fx;
    DeviceLink link(fx.loop, fx.line);
    Form1 &form = *fx.form;
    Session session;
    session.readCaption = form.Command6.caption();

    form.Command6.click();
    form.Text4.setText("BG7ZDQ");
    form.Text7.setText("edited, #1");
    form.Combo16.setText("ON");
    form.Combo4.setText(QStringLiteral("\u516C\u91CC")); // the unit the device names in Chinese
    form.Command7.click();
    session.statusLog = form.Text29.text();

    const QString path = folder + QLatin1Char('/') + language + QStringLiteral(".ini");
    fx.dialogs.fileAnswers.enqueue(path);
    form.Command5.click();
    QFile saved(path);
    if (saved.open(QIODevice::ReadOnly))
        session.savedFile = saved.readAll();

    form.Text34.setText("club-wifi");
    form.Text33.setText("secret");
    form.Command8.click();
    session.sent = fx.sent();
    return session;
}

} // namespace

class TestChineseWindow : public QObject
{
    Q_OBJECT
private slots:
    void sameBytesInBothLanguages();
};

void TestChineseWindow::sameBytesInBothLanguages()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const Session english = runSession(Language::english, folder.path());
    {
        // The translation is there at all: otherwise the comparison below proves nothing.
        const Language chinese(Language::simplifiedChinese);
        QVERIFY(chinese.installed());
        // Qt's own comes too (the Windows package carries it beside the program), so the
        // standard buttons of the message boxes are Chinese as well.
        QVERIFY2(chinese.qtInstalled(), qPrintable(Language::qtTranslationFolders().join(", ")));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "OK"),
                 QStringLiteral("\u786E\u5B9A")); // 确定
    }
    const Session chinese = runSession(Language::simplifiedChinese, folder.path());

    QCOMPARE(english.readCaption, QStringLiteral("Read data"));
    QVERIFY2(chinese.readCaption != english.readCaption, qPrintable(chinese.readCaption));
    QVERIFY(english.statusLog.endsWith(QStringLiteral("Write complete")));
    QVERIFY2(chinese.statusLog != english.statusLog, qPrintable(chinese.statusLog));

    QVERIFY(english.sent.size() > 20); // a read, a whole write and the WiFi settings
    QCOMPARE(chinese.sent, english.sent);
    QVERIFY(english.savedFile.startsWith("[MELKO]"));
    QCOMPARE(chinese.savedFile, english.savedFile);
}

QTEST_MAIN(TestChineseWindow)
#include "tst_chinesewindow.moc"
