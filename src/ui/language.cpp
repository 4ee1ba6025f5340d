/*
 * Picks and installs the window's translation. A language code can come from the command line,
 * from the Language section of the settings file, or from the locale, and resolve maps any of them
 * to English or Simplified Chinese. Making a Language for a non-English code installs the
 * program's own translator and, if that loads, Qt's base translator from the first folder that has
 * one. The destructor removes them again, so the object has to outlive the translated windows.
 */
#include "ui/language.h"

#include "serial/inifile.h"

#include <QCoreApplication>
#include <QLibraryInfo>

const QString Language::english = QStringLiteral("en");
const QString Language::simplifiedChinese = QStringLiteral("zh_CN");
const QString Language::system = QStringLiteral("system");

namespace {

const QString section = QStringLiteral("Language");
const QString key = QStringLiteral("window");

} // namespace

QList<Language::Offer> Language::offered()
{
    return {{english, QStringLiteral("English")},
            {simplifiedChinese, QStringLiteral("\u7B80\u4F53\u4E2D\u6587")}}; // 简体中文
}

QString Language::fromArguments(const QStringList &arguments)
{
    // Index 0 is the program; both "--lang code" and "--lang=code" work, the first match wins, and
    // a trailing "--lang" with nothing after it is ignored.
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--lang") && i + 1 < arguments.size())
            return arguments[i + 1];
        if (arguments[i].startsWith(QLatin1String("--lang=")))
            return arguments[i].mid(7);
    }
    return QString();
}

QString Language::remembered(const QString &settingsFile)
{
    return IniFile::read(section, key, settingsFile);
}

bool Language::remember(const QString &settingsFile, const QString &code, QString *errorString)
{
    return IniFile::write(section, key, code, settingsFile, errorString);
}

QString Language::resolve(const QString &requested, const QLocale &locale)
{
    QString wanted = requested.trimmed();
    // An empty request or "system" falls back to the locale's name, such as zh_TW or en_US.
    if (wanted.isEmpty() || wanted == system)
        wanted = locale.name();
    wanted.replace(QLatin1Char('-'), QLatin1Char('_'));
    // Chinese in its simplified script: zh, zh_CN, zh_SG, zh_Hans...
    const QLocale asked(wanted);
    // zh_TW resolves to the traditional script and so gives English, while zh or zh_CN gives
    // Simplified Chinese; every other language gives English.
    if (asked.language() == QLocale::Chinese && asked.script() != QLocale::TraditionalChineseScript)
        return simplifiedChinese;
    return english;
}

Language::Language(const QString &code) : m_code(code)
{
    if (code == english)
        return;
    auto own = std::make_unique<QTranslator>();
    // If the program's own translation does not load, nothing is installed and Qt's translations
    // are not tried.
    if (!own->load(QStringLiteral(":/translations/ks936-config_") + code))
        return;
    QCoreApplication::installTranslator(own.get());
    m_translators.push_back(std::move(own));
    m_installed = true;
    // Qt's standard dialogs (file dialogs, message box buttons): from beside the program,
    // where the Windows package puts them, else from the system's Qt.
    for (const QString &folder : qtTranslationFolders()) {
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(QStringLiteral("qtbase_") + code, folder)) {
            QCoreApplication::installTranslator(qt.get());
            m_translators.push_back(std::move(qt));
            m_qtInstalled = true;
            // Stops at the first folder that has the file, so the folder beside the program takes
            // precedence over the system's Qt.
            break;
        }
    }
}

QStringList Language::qtTranslationFolders()
{
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

Language::~Language()
{
    // Each translator is removed from the application before the unique_ptr members delete it.
    for (const auto &translator : m_translators)
        QCoreApplication::removeTranslator(translator.get());
}
