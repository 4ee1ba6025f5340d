#pragma once

#include <QWidget>

class Form1;
class ToolsMenu;

// The one window: draws the window model and forwards the user's input to it.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindow(Form1 &form, QWidget *parent = nullptr);

    // The menu button where the tools add their actions.
    ToolsMenu &tools() const { return *m_tools; }

signals:
    // Once, when the window's first paint is on the screen: for what start-up leaves
    // until the user sees the window.
    void firstPainted();

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Form1 &m_form;
    ToolsMenu *m_tools;
    bool m_painted = false;
};
