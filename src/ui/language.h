#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>
#include <vector>

class QCoreApplication;

// The window's language. Its own texts are English; a translation in Simplified Chinese
// comes with it. Nothing the program sends to the device or writes to a file is
// translated, and ks936-cli stays English.
class Language
{
public:
    static const QString english;           // "en"
    static const QString simplifiedChinese; // "zh_CN"
    static const QString system;            // follow the system's locale

    // The languages offered, each with its name as its speakers write it.
    struct Offer
    {
        QString code;
        QString name;
    };
    static QList<Offer> offered();

    // The language asked for on the command line: "--lang CODE" or "--lang=CODE"; empty
    // when there is none.
    static QString fromArguments(const QStringList &arguments);
    // The language chosen in the window, kept in the [Language] section of PortSet.ini;
    // empty when none was chosen.
    static QString remembered(const QString &settingsFile);
    static bool remember(const QString &settingsFile, const QString &code,
                         QString *errorString = nullptr);
    // What a request comes to: English or Chinese. An empty request or "system" follows
    // the locale; a language that is not offered is English.
    static QString resolve(const QString &requested, const QLocale &locale = QLocale::system());

    // Installs the translation of the program's texts, and Qt's own for its standard
    // dialogs where there is one. English installs nothing.
    explicit Language(const QString &code);
    ~Language();
    Language(const Language &) = delete;
    Language &operator=(const Language &) = delete;

    QString code() const { return m_code; }
    bool installed() const { return m_installed; }
    // Qt's own translation (its standard buttons and dialogs) was found and installed.
    bool qtInstalled() const { return m_qtInstalled; }
    // Where Qt's own translations are looked for, in order: the folder "translations"
    // beside the program (the Windows package ships Qt's there), then the system's Qt.
    static QStringList qtTranslationFolders();

private:
    QString m_code;
    bool m_installed = false;
    bool m_qtInstalled = false;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
};
