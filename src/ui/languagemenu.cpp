/*
 * Adds a submenu to the tools menu with a first "As the system" choice followed by each offered
 * language, all checkable and grouped so that one is checked at a time. The check starts on the
 * language remembered in the settings file, or on "As the system" when none is remembered. Picking
 * a choice writes it to the file at once.
 */
#include "ui/languagemenu.h"

#include "ui/language.h"
#include "ui/toolsmenu.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QMessageBox>

namespace {

// The menu's texts, under a translation context of their own.
struct LanguageMenu
{
    Q_DECLARE_TR_FUNCTIONS(LanguageMenu)
};

} // namespace

void addLanguageMenu(ToolsMenu &tools, const QString &settingsFile, const QString &current)
{
    QMenu *menu = tools.toolsMenu()->addMenu(LanguageMenu::tr("&Language"));
    menu->setObjectName(QStringLiteral("LanguageMenu"));
    auto *choices = new QActionGroup(menu);
    const QString chosen = Language::remembered(settingsFile);
    QList<Language::Offer> offers = Language::offered();
    offers.prepend({Language::system, LanguageMenu::tr("As the system")});
    for (const Language::Offer &offer : offers) {
        QAction *action = menu->addAction(offer.name);
        action->setCheckable(true);
        action->setChecked(chosen.isEmpty() ? offer.code == Language::system
                                            : offer.code == chosen);
        choices->addAction(action);
        QObject::connect(
            action, &QAction::triggered, menu, [&tools, settingsFile, current, code = offer.code] {
                QString reason;
                if (!Language::remember(settingsFile, code, &reason)) {
                    QMessageBox::warning(tools.window(), LanguageMenu::tr("Language"),
                                         LanguageMenu::tr("The language cannot be kept in %1: %2")
                                             .arg(QDir::toNativeSeparators(settingsFile), reason));
                    return;
                }
                // A failed write shows a warning and stops there. Otherwise the notice appears
                // only when the choice resolves to a language other than the running one: for
                // example, "system" on an English locale while English runs shows nothing.
                if (Language::resolve(code) != current)
                    QMessageBox::information(
                        tools.window(), LanguageMenu::tr("Language"),
                        LanguageMenu::tr("The window changes its language when the program "
                                         "starts again."));
            });
    }
}
