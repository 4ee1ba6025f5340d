#pragma once

#include <QKeySequence>
#include <QToolButton>

#include <functional>

class QAction;
class QMenu;

// The one menu button of the window, beside its heading: the tools that are no part of
// the device's settings. Each tool adds its action here, with a shortcut of its own that
// works anywhere in the window.
class ToolsMenu : public QToolButton
{
    Q_OBJECT
public:
    explicit ToolsMenu(QWidget *parent = nullptr);

    QAction *addTool(const QString &text, const QKeySequence &shortcut,
                     const std::function<void()> &run);
    QMenu *toolsMenu() const { return m_menu; }

private:
    QMenu *m_menu;
};
