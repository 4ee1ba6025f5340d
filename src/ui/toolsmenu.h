#pragma once

#include <QKeySequence>
#include <QPointer>
#include <QToolButton>

#include <functional>
#include <memory>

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

    // A tool with a window of its own. The window is made by `make` the first time the
    // tool is asked for, so that start-up pays for no window nobody opens, and kept while
    // it lives: asking again brings it to the front. `shown` runs on every request, once
    // the window is shown.
    template <typename Window>
    QAction *addWindow(const QString &text, const QKeySequence &shortcut,
                       std::function<Window *()> make,
                       std::function<void(Window &)> shown = nullptr)
    {
        auto window = std::make_shared<QPointer<Window>>();
        return addTool(text, shortcut, [window, make = std::move(make), shown = std::move(shown)] {
            if (!*window)
                *window = make();
            Window &made = **window;
            made.show();
            made.raise();
            made.activateWindow();
            if (shown)
                shown(made);
        });
    }
    QMenu *toolsMenu() const { return m_menu; }

private:
    QMenu *m_menu;
};
