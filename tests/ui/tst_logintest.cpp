// "Test APRS-IS login…" in the window, offscreen, against a fake server on 127.0.0.1
// started here: it runs from the Tools button in the background, takes its values from
// the window's fields, can be stopped, and puts its outcome beside the fields it
// concerns until one of them changes.

#include "fakeaprsisserver.h"
#include "setupfile/shownsettings.h"
#include "ui/logintestdialog.h"
#include "ui/toolsmenu.h"

#include "windowtest.h"

#include <QtTest>
#include <QtWidgets>

class TestLoginTest : public WindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void offeredUnderTools();
    void outcomeInTheDialogAndBesideTheFields();
    void stopEndsTheTestAndItsConnection();
    void nothingToLogInWith();
    void valuesNotYetInTheFields();

private:
    QAction *toolAction()
    {
        for (QAction *action : window->tools().toolsMenu()->actions()) {
            if (action->text() == QStringLiteral("Test APRS-IS login…"))
                return action;
        }
        return nullptr;
    }
    // Opens the test from the Tools button, as a user does.
    LoginTestDialog *startTest()
    {
        QAction *action = toolAction();
        if (!action)
            return nullptr;
        action->trigger();
        return window->findChild<LoginTestDialog *>();
    }
    void fillFields(const QString &server)
    {
        Form1 &form = *fx->form;
        form.Command0.click();
        form.Text4.setText("BG7ZDQ");
        form.Combo5.setText("10");
        form.Text5.setText("17070");
        form.Combo3.setText(server);
        form.Text11.setText("m/50");
        catchUp();
    }
    QString markText(const QString &field)
    {
        auto *mark = widget<QToolButton>(field + "Finding");
        return mark->isHidden() ? QString() : mark->toolTip();
    }
    void catchUp()
    {
        fx->loop.advanceBy(0);
        QCoreApplication::processEvents();
    }
};

void TestLoginTest::init()
{
    openWindow();
}

void TestLoginTest::cleanup()
{
    closeWindow();
}

void TestLoginTest::offeredUnderTools()
{
    QAction *action = toolAction();
    QVERIFY(action);
    QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    QVERIFY(window->actions().contains(action)); // the shortcut works anywhere in the window
}

void TestLoginTest::outcomeInTheDialogAndBesideTheFields()
{
    FakeAprsIsServer::Script script;
    script.refusedTerms = {"r/116.4/39.9/100"};
    FakeAprsIsServer server(script);
    QVERIFY(server.listen());
    fillFields(server.hostAndPort());
    fx->form->Text11.setText("r/116.4/39.9/100");
    catchUp();

    LoginTestDialog *dialog = startTest();
    QVERIFY(dialog);
    QVERIFY(!dialog->isModal()); // the window stays usable meanwhile
    QCOMPARE(widget<QPushButton>("LoginTestStop")->isEnabled(), true);
    QTRY_VERIFY(!dialog->login().isRunning());
    QCOMPARE(dialog->statusText(),
             QStringLiteral("Verified by T2TEST: the gateway logs in, and what it hears reaches "
                            "APRS-IS."));
    QCOMPARE(widget<QLabel>("LoginTestFilterStatus")->text(),
             QStringLiteral("The server refused the filter: it cannot read \"r/116.4/39.9/100\"."));
    QVERIFY(dialog->detailsText().contains(
        "Sent: user BG7ZDQ-10 pass 17070 vers ks936-config " KS936_VERSION
        " filter r/116.4/39.9/100"));
    QCOMPARE(server.received().size(), 1);
    // Assistive technology reads the outcome itself.
    QAccessibleInterface *status =
        QAccessible::queryAccessibleInterface(widget<QLabel>("LoginTestStatus"));
    QVERIFY(status);
    QCOMPARE(status->text(QAccessible::Name), dialog->statusText());
    QCOMPARE(widget<QPushButton>("LoginTestStop")->isEnabled(), false);
    QCOMPARE(widget<QPushButton>("LoginTestAgain")->isEnabled(), true);

    // Beside the fields it concerns.
    QVERIFY2(markText("Text5").contains("Note: Login test: Verified by T2TEST"),
             qPrintable(markText("Text5")));
    QVERIFY2(markText("Combo3").contains("Note: Login test: T2TEST answered at 127.0.0.1"),
             qPrintable(markText("Combo3")));
    QVERIFY2(markText("Text11").contains("Warning: Login test: The server refused the filter"),
             qPrintable(markText("Text11")));

    // A changed passcode is not the one the test logged in with: its outcome goes.
    window->activateWindow();
    QTRY_VERIFY(window->isActiveWindow());
    QLineEdit *pass = widget<QLineEdit>("Text5");
    pass->setFocus();
    pass->end(false);
    QTest::keyClick(pass, Qt::Key_Backspace);
    QCOMPARE(fx->form->Text5.text(), QStringLiteral("1707"));
    catchUp();
    for (const char *field : {"Text5", "Combo3", "Text11"})
        QVERIFY2(!markText(field).contains("Login test"), field);
}

void TestLoginTest::stopEndsTheTestAndItsConnection()
{
    FakeAprsIsServer::Script silent;
    silent.after = FakeAprsIsServer::After::Banner;
    FakeAprsIsServer server(silent);
    QVERIFY(server.listen());
    fillFields(server.hostAndPort());

    LoginTestDialog *dialog = startTest();
    QVERIFY(dialog);
    QTRY_COMPARE(dialog->statusText(), QStringLiteral("Logging in as BG7ZDQ-10…"));
    // The window answers while the test waits: typing goes in.
    window->activateWindow();
    QTRY_VERIFY(window->isActiveWindow());
    QLineEdit *status = widget<QLineEdit>("Text7");
    status->setFocus();
    status->end(false);
    QTest::keyClicks(status, "x");
    QVERIFY(fx->form->Text7.text().endsWith('x'));

    QTest::mouseClick(widget<QPushButton>("LoginTestStop"), Qt::LeftButton);
    QCOMPARE(dialog->statusText(), QStringLiteral("The login test was cancelled."));
    QVERIFY(!dialog->login().isRunning());
    QTRY_COMPARE(server.closedByClient(), 1);
    QVERIFY(!markText("Combo3").contains("Login test"));

    // Closing the dialog while a test runs stops it too.
    QTest::mouseClick(widget<QPushButton>("LoginTestAgain"), Qt::LeftButton);
    QTRY_COMPARE(dialog->login().state(), Aprs::AprsIsLogin::State::AwaitingReply);
    dialog->close();
    QCOMPARE(dialog->login().outcome().result, Aprs::LoginOutcome::Result::Cancelled);
    QTRY_COMPARE(server.closedByClient(), 2);
}

void TestLoginTest::nothingToLogInWith()
{
    FakeAprsIsServer server;
    QVERIFY(server.listen());
    fillFields(server.hostAndPort());
    fx->form->Text4.setText(QString());
    catchUp();
    LoginTestDialog *dialog = startTest();
    QVERIFY(dialog);
    QCOMPARE(dialog->statusText(),
             QStringLiteral("Cannot test the login: No callsign to log in with"));
    QVERIFY(!dialog->login().isRunning());
    QTest::qWait(50);
    QCOMPARE(server.connections(), 0);
}

// The set-up assistant's summary tests its choices before they reach the fields: the
// login uses those values, and its outcome stays in the dialog.
void TestLoginTest::valuesNotYetInTheFields()
{
    FakeAprsIsServer server;
    QVERIFY(server.listen());
    fillFields(server.hostAndPort());
    SetupValues chosen = shownSettings(*fx->form);
    chosen.callsign = "G4XYZ";
    chosen.passcode = "13967";
    LoginTestDialog dialog(chosen, window.get());
    dialog.runTest();
    QTRY_VERIFY(!dialog.login().isRunning());
    QVERIFY2(dialog.detailsText().contains("Sent: user G4XYZ-10 pass 13967 vers ks936-config"),
             qPrintable(dialog.detailsText()));
    QCOMPARE(fx->form->Text4.text(), QStringLiteral("BG7ZDQ"));
    catchUp();
    for (const char *field : {"Text5", "Combo3", "Text11"})
        QVERIFY2(!markText(field).contains("Login test"), field);
}

QTEST_MAIN(TestLoginTest)
#include "tst_logintest.moc"
