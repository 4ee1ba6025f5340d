#include "ui/toolsmenu.h"

#include <QAction>
#include <QMenu>

ToolsMenu::ToolsMenu(QWidget *parent) : QToolButton(parent), m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("ToolsMenu"));
    setText(tr("&Tools"));
    setToolTip(tr("Tools (Alt+T)"));
    setAccessibleName(tr("Tools"));
    setAccessibleDescription(objectName());
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setAutoRaise(true);
    // Out of the tab chain, which stays the window's own: Alt+T opens the menu, and each
    // tool has a shortcut of its own.
    setFocusPolicy(Qt::NoFocus);
    m_menu->setObjectName(QStringLiteral("ToolsMenuList"));
    setMenu(m_menu);
}

QAction *ToolsMenu::addTool(const QString &text, const QKeySequence &shortcut,
                            const std::function<void()> &run)
{
    QAction *action = m_menu->addAction(text);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [run] { run(); });
    // The menu is hidden until it is opened: the window itself carries the shortcut.
    window()->addAction(action);
    return action;
}
