#pragma once

#include "formfixture.h"
#include "ui/mainwindow.h"

#include <QtTest>

#include <memory>

// What a test of the shown window starts from, made afresh for every test function: the
// window model on the fake line with one adapter as COM1, and its window shown offscreen.
class WindowTest : public QObject
{
protected:
    void openWindow()
    {
        fx = std::make_unique<FormFixture>();
        fx->addPort("/dev/ttyUSB0");
        fx->create();
        window = std::make_unique<MainWindow>(*fx->form);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void closeWindow()
    {
        window.reset();
        fx.reset();
    }

    template <typename W> W *widget(const QString &name)
    {
        W *found = window->findChild<W *>(name);
        if (!found)
            qFatal("no widget %s", qPrintable(name));
        return found;
    }

    std::unique_ptr<FormFixture> fx;
    std::unique_ptr<MainWindow> window;
};
