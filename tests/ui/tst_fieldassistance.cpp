// The window's additions beside the settings fields, offscreen: the APRS checks' findings
// shown in the fields and read through the accessibility interface, and the helpers that
// put a value into a field only when the user picks it.

#include "aprs/settingsfindings.h"
#include "devicelink.h"
#include "formfixture.h"
#include "setupfile/setupfileformat.h"
#include "ui/fieldassistance.h"
#include "ui/mainwindow.h"

#include <QtTest>
#include <QtWidgets>

#include <functional>

class TestFieldAssistance : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void blankWindowShowsNothing();
    void typingShowsAndClearsFindings();
    void changesOfOnePassAreCheckedOnce();
    void readShowsTheDevicesFindings();
    void loadShowsTheFilesFindings();
    void findingsAreInTheAccessibleTree_data();
    void findingsAreInTheAccessibleTree();
    void marksMoveNoControl();
    void operationsRunAsBefore();

private:
    template <typename W> W *widget(const QString &name)
    {
        W *found = window->findChild<W *>(name);
        if (!found)
            qFatal("no widget %s", qPrintable(name));
        return found;
    }
    QToolButton *mark(const QString &field) { return widget<QToolButton>(field + "Finding"); }
    FieldAssistance &assistance() { return *window->findChild<FieldAssistance *>(); }

    // The findings are checked once per pass of the model's loop; the widgets catch up
    // once per pass of Qt's.
    void catchUp()
    {
        fx->loop.advanceBy(0);
        QCoreApplication::processEvents();
    }
    // Replaces a field's text as the user does: select all, type.
    static void retype(QLineEdit *field, const QString &text)
    {
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    std::unique_ptr<FormFixture> fx;
    std::unique_ptr<MainWindow> window;
};

void TestFieldAssistance::init()
{
    fx = std::make_unique<FormFixture>();
    fx->addPort("/dev/ttyUSB0");
    fx->create();
    window = std::make_unique<MainWindow>(*fx->form);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestFieldAssistance::cleanup()
{
    window.reset();
    fx.reset();
}

void TestFieldAssistance::blankWindowShowsNothing()
{
    catchUp();
    QVERIFY(assistance().findings().findings().isEmpty());
    for (QToolButton *mark :
         window->findChildren<QToolButton *>(QRegularExpression(QStringLiteral("Finding$"))))
        QVERIFY2(mark->isHidden(), qPrintable(mark->objectName()));
    QVERIFY(window->findChildren<QToolButton *>(QRegularExpression("Finding$")).size() >= 24);
}

void TestFieldAssistance::typingShowsAndClearsFindings()
{
    QTest::mouseClick(widget<QPushButton>("Command0"), Qt::LeftButton);
    catchUp();
    QVERIFY(mark("Text4")->isVisible());
    QVERIFY(mark("Text4")->toolTip().contains("NOCALL is a placeholder"));

    retype(widget<QLineEdit>("Text4"), "bg7zdq");
    catchUp();
    QCOMPARE(fx->form->Text4.text(), QStringLiteral("BG7ZDQ"));
    QVERIFY(mark("Text4")->isHidden());
    QVERIFY(mark("Text4")->accessibleName().isEmpty());
    QCOMPARE(mark("Text5")->toolTip(),
             QStringLiteral("Warning: Not the passcode of BG7ZDQ (suggested: \"17070\")"));
    QVERIFY(mark("Text5")->isVisible());

    retype(widget<QLineEdit>("Text5"), "17070");
    catchUp();
    QVERIFY(mark("Text5")->isHidden());

    // Two notes on one field: both shown, one a line.
    retype(widget<QLineEdit>("Text31"), "147.1");
    catchUp();
    QCOMPARE(mark("Text31")->toolTip().count('\n'), 1);
    QVERIFY(mark("Text31")->toolTip().startsWith("Note: Above 146 MHz"));
}

void TestFieldAssistance::changesOfOnePassAreCheckedOnce()
{
    fx->form->Command0.click();
    catchUp();
    Aprs::SettingsFindings &findings = assistance().findings();
    QSignalSpy changed(&findings, &Aprs::SettingsFindings::changed);
    // A line from the device changes a field once per byte, all in one pass.
    for (int i = 0; i < 2000; ++i)
        fx->form->Text4.setText(i % 2 ? QStringLiteral("BG7ZDQ") : QStringLiteral("NOCALL"));
    QCOMPARE(changed.count(), 0);
    QVERIFY(mark("Text4")->isVisible()); // as it was: the pass has not ended
    catchUp();
    QCOMPARE(changed.count(), 1);
    QVERIFY(mark("Text4")->isHidden());
}

void TestFieldAssistance::readShowsTheDevicesFindings()
{
    DeviceOptions options;
    options.settings.callsign = "BG7ZDQ";
    options.settings.ssid = "01";
    options.settings.passcode = "17070";
    options.settings.frequency = "14.39";
    DeviceLink link(fx->loop, fx->line, options);
    fx->form->Combo1.pick("COM1");
    fx->form->Command6.click();
    QVERIFY(fx->form->Text29.text().endsWith("read ok"));
    catchUp();
    QVERIFY(mark("Text4")->isHidden());
    QVERIFY(mark("Text5")->isHidden());
    QVERIFY(mark("Combo5")->isVisible());
    QCOMPARE(mark("Combo5")->toolTip(),
             QStringLiteral("Warning: No leading zero (suggested: \"1\")"));
    QVERIFY(mark("Text31")->toolTip().contains("Outside the 2 m band"));
}

void TestFieldAssistance::loadShowsTheFilesFindings()
{
    fx->form->Command0.click();
    catchUp();
    QVERIFY(mark("Text4")->isVisible());
    SetupValues values;
    values.callsign = "K1A";
    values.ssid = "9";
    values.passcode = "31187";
    values.addressMode = "STATIC IP";
    const char *const octets[16] = {"192", "168", "1", "255", "255", "0", "255", "0",
                                    "10",  "0",   "0", "1",   "8",   "8", "8",   "8"};
    for (int i = 0; i < 16; ++i)
        values.addressOctets[i] = octets[i];
    values.position = "!4500.00N/07000.00W>";
    values.frequency = "144.3900";
    values.path = "WIDE1-1";
    values.alias = "WIDE1";
    const QString file = fx->path("club.ini");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(SetupFileFormat::encode(SetupFileFormat::lines(values)));
    out.close();
    fx->dialogs.fileAnswers << file;
    QTest::mouseClick(widget<QPushButton>("Command4"), Qt::LeftButton);
    catchUp();
    QCOMPARE(fx->form->Text4.text(), QStringLiteral("K1A   ")); // as a setup file pads it
    QVERIFY(mark("Text4")->isHidden());
    QVERIFY(mark("Text17")->isHidden());
    QVERIFY(mark("Text19")->toolTip().contains("A mask is ones, then zeros"));
}

void TestFieldAssistance::findingsAreInTheAccessibleTree_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("name"); // the finding's accessible name
    QTest::newRow("text box") << "Text5"
                              << "123"
                              << "Warning: Not the passcode of NOCALL (suggested: \"12960\")";
    QTest::newRow("list") << "Combo5"
                          << "16"
                          << "Warning: An SSID is a number from 0 to 15";
    QTest::newRow("address box") << "Text13"
                                 << "300"
                                 << "Warning: Not a number from 0 to 255";
    QTest::newRow("two findings") << "Text31"
                                  << "147.1"
                                  << "Note: Above 146 MHz: outside the 2 m band in Europe, "
                                     "Africa, the Middle East and northern Asia; Note: Not a "
                                     "usual APRS channel. Usual: 144.390 North America; 144.800 "
                                     "Europe, Africa and Russia; 144.640 China; 144.660 Japan; "
                                     "145.175 Australia; 144.575 New Zealand; 145.570 Brazil";
}

void TestFieldAssistance::findingsAreInTheAccessibleTree()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, name);
    fx->form->Command0.click();
    fx->form->Combo2.setText("STATIC IP");
    catchUp();
    QWidget *control = widget<QWidget>(field);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible);
    // The finding is read from a button inside the field, which keeps its own texts.
    const std::function<QAccessibleInterface *(QAccessibleInterface *)> findingIn =
        [&](QAccessibleInterface *node) -> QAccessibleInterface * {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *child = node->child(i);
            if (child->role() == QAccessible::Button && !child->state().invisible &&
                child->object()->objectName() == field + "Finding")
                return child;
            if (QAccessibleInterface *found = findingIn(child))
                return found;
        }
        return nullptr;
    };
    const QString nameBefore = control->accessibleName();

    auto *list = qobject_cast<QComboBox *>(control);
    retype(list ? list->lineEdit() : qobject_cast<QLineEdit *>(control), value);
    catchUp();
    QAccessibleInterface *finding = findingIn(accessible);
    QVERIFY(finding);
    QCOMPARE(finding->text(QAccessible::Name), name);
    QVERIFY(finding->text(QAccessible::Description).startsWith("What the APRS checks found in"));
    QCOMPARE(accessible->text(QAccessible::Description), field);
    QCOMPARE(control->accessibleName(), nameBefore);
    QVERIFY(!finding->state().focusable);
}

void TestFieldAssistance::marksMoveNoControl()
{
    const auto geometries = [this] {
        QMap<QString, QRect> places;
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (!w->objectName().isEmpty() && !w->objectName().endsWith("Finding"))
                places.insert(w->objectName(), QRect(w->mapTo(window.get(), QPoint()), w->size()));
        }
        return places;
    };
    window->layout()->activate();
    const QMap<QString, QRect> before = geometries();

    fx->form->Command0.click();
    fx->form->Combo2.setText("STATIC IP");
    for (TextBox *box : fx->form->addressBoxes)
        box->setText("999");
    fx->form->Combo5.setText("16");
    fx->form->Text31.setText("14.39");
    fx->form->Combo7.setText("WIDE1-1WIDE2-2");
    catchUp();
    window->layout()->activate();
    QCoreApplication::processEvents();
    QSet<QString> withFindings;
    for (const Aprs::Finding &finding : assistance().findings().findings())
        withFindings << finding.field;
    QSet<QString> marked;
    for (QToolButton *mark : window->findChildren<QToolButton *>(QRegularExpression("Finding$"))) {
        if (mark->isHidden())
            continue;
        marked << mark->objectName().chopped(7);
        // Inside its field, and the field's text stops before it.
        auto *field = qobject_cast<QLineEdit *>(mark->parentWidget());
        QVERIFY(field);
        QVERIFY(field->rect().contains(mark->geometry()));
        QVERIFY(field->textMargins().right() >= mark->width());
    }
    QCOMPARE(marked, withFindings);
    QCOMPARE(marked.size(), 16 + 5); // the address boxes, callsign, passcode, SSID, Tx/Rx, path
    QCOMPARE(geometries(), before);
}

void TestFieldAssistance::operationsRunAsBefore()
{
    DeviceLink link(fx->loop, fx->line);
    fx->form->Combo1.pick("COM1");
    fx->form->Command0.click();
    catchUp();
    QVERIFY(mark("Text4")->isVisible());

    fx->form->Command7.click();
    QCOMPARE(fx->form->Text29.text(), QStringLiteral("Writing......\r\nWrite complete"));
    QCOMPARE(link.model().settings().callsign, QByteArray("NOCALL"));
    const QString file = fx->path("station.ini");
    fx->dialogs.fileAnswers << file;
    fx->form->Command5.click();
    QVERIFY(QFile::exists(file));
    QVERIFY(fx->dialogs.messages.isEmpty());
    QVERIFY(fx->dialogs.questions.isEmpty());
    QCOMPARE(fx->form->Text29.text(), QStringLiteral("Writing......\r\nWrite complete"));
}

QTEST_MAIN(TestFieldAssistance)
#include "tst_fieldassistance.moc"
