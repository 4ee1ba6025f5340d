// The window's additions beside the settings fields, offscreen: the APRS checks' findings
// shown in the fields and read through the accessibility interface, and the helpers that
// put a value into a field only when the user picks it.

#include "aprs/settingsfindings.h"
#include "devicelink.h"
#include "setupfile/setupfileformat.h"
#include "ui/fieldassistance.h"
#include "ui/positiondialog.h"

#include "windowtest.h"

#include <QtTest>
#include <QtWidgets>

#include <functional>

// Takes the addresses the program would open in the user's browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices::setUrlHandler calls the handler by slot name with one QUrl, so this must
    // stay a slot named open.
    void open(const QUrl &url) { urls << url; }
};

// QtTest runs init before and cleanup after each test, so every test starts on a window of its
// own.
class TestFieldAssistance : public WindowTest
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
    void passcodeGoesInThroughTheModel();
    void suggestionsGoInThroughTheModel();
    void usualChannelsInTheFrequencysMenu();
    void menusOpenFromTheKeyboard_data();
    void menusOpenFromTheKeyboard();
    void positionDialogReadsTheField();
    void positionDialogBuildsAsTheUserTypes();
    void positionDialogShowsThePointOnTheMap();
    void positionHelperWritesTheFieldOnOk();
    void positionHelperThroughAssistiveTechnology();

private:
    // A field's finding mark is the tool button named after the field with "Finding" added.
    QToolButton *mark(const QString &field) { return widget<QToolButton>(field + "Finding"); }
    // Dereferences the lookup directly: the window is expected to hold a FieldAssistance.
    FieldAssistance &assistance() { return *window->findChild<FieldAssistance *>(); }
    // The texts of what the field's menus offer beyond the standard editing actions.
    QMap<QString, QAction *> offered(QMenu &menu, const QString &field)
    {
        // fillMenu adds the field's own entries; keyed by text, two actions with the same text
        // would keep only the later one.
        assistance().fillMenu(&menu, field);
        QMap<QString, QAction *> actions;
        for (QAction *action : menu.actions())
            actions.insert(action->text(), action);
        return actions;
    }
    // Runs `step` on the modal dialog or popup menu that `open` brings up, from inside its
    // own event loop.
    template <typename W>
    static void whileOpen(const std::function<void()> &open, const std::function<void(W *)> &step)
    {
        bool ran = false;
        // A zero-delay timer fires only once open() has started the dialog's or menu's own event
        // loop, so the widget is shown when it is looked for.
        QTimer::singleShot(0, [&] {
            // A modal dialog is looked for first, then a popup menu.
            QWidget *shown = QApplication::activeModalWidget();
            if (!shown)
                shown = QApplication::activePopupWidget();
            W *found = qobject_cast<W *>(shown);
            // A failed QVERIFY here leaves only the lambda, so the step does not run and ran stays
            // false.
            QVERIFY(found);
            step(found);
            ran = true;
        });
        open();
        // ran proves the step ran before open() returned.
        QVERIFY(ran);
    }

    // The findings are checked once per pass of the model's loop; the widgets catch up
    // once per pass of Qt's.
    void catchUp()
    {
        // A zero advance runs the model's pending work without moving the clock; the widgets then
        // take their own pass.
        fx->loop.advanceBy(0);
        QCoreApplication::processEvents();
    }
    // Replaces a field's text as the user does: select all, type.
    static void retype(QLineEdit *field, const QString &text)
    {
        field->selectAll();
        // Typing nothing would leave the selection in place, so an empty text deletes it with
        // Backspace.
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
};

void TestFieldAssistance::init()
{
    openWindow();
}

void TestFieldAssistance::cleanup()
{
    closeWindow();
}

void TestFieldAssistance::blankWindowShowsNothing()
{
    // A blank window has no findings at all, and every mark, of which there are at least 24, is
    // hidden.
    catchUp();
    QVERIFY(assistance().findings().findings().isEmpty());
    for (QToolButton *mark :
         window->findChildren<QToolButton *>(QRegularExpression(QStringLiteral("Finding$"))))
        QVERIFY2(mark->isHidden(), qPrintable(mark->objectName()));
    QVERIFY(window->findChildren<QToolButton *>(QRegularExpression("Finding$")).size() >= 24);
}

void TestFieldAssistance::typingShowsAndClearsFindings()
{
    // After Command0 the callsign is NOCALL, which draws a finding.
    QTest::mouseClick(widget<QPushButton>("Command0"), Qt::LeftButton);
    catchUp();
    QVERIFY(mark("Text4")->isVisible());
    QVERIFY(mark("Text4")->toolTip().contains("NOCALL is a placeholder"));

    retype(widget<QLineEdit>("Text4"), "bg7zdq");
    catchUp();
    // The typed lower-case callsign is stored in capitals by the model.
    QCOMPARE(fx->form->Text4.text(), QStringLiteral("BG7ZDQ"));
    QVERIFY(mark("Text4")->isHidden());
    QVERIFY(mark("Text4")->accessibleName().isEmpty());
    // The passcode finding now names the new callsign and suggests its passcode.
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

// Field changes are only checked when a pass of the model's loop ends: 2000 changes in one pass
// give no signal until the pass ends, then exactly one.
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
    // i runs to 1999, which is odd, so the last text set is BG7ZDQ, and once the pass ends the
    // mark is hidden.
    QVERIFY(mark("Text4")->isVisible()); // as it was: the pass has not ended
    catchUp();
    QCOMPARE(changed.count(), 1);
    QVERIFY(mark("Text4")->isHidden());
}

void TestFieldAssistance::readShowsTheDevicesFindings()
{
    // The device answers with an SSID of "01" and a frequency of 14.39, which the read must bring
    // into the window together with their findings.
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
    // The octets are the address, mask, gate and DNS in turn; the mask 255, 0, 255, 0 is not ones
    // then zeros.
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
    // The setup file pads the callsign to six characters, and the padding raises no finding.
    QCOMPARE(fx->form->Text4.text(), QStringLiteral("K1A   ")); // as a setup file pads it
    QVERIFY(mark("Text4")->isHidden());
    QVERIFY(mark("Text17")->isHidden());
    QVERIFY(mark("Text19")->toolTip().contains("A mask is ones, then zeros"));
}

void TestFieldAssistance::findingsAreInTheAccessibleTree_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    // Where a field has two findings, its accessible name joins them with "; ".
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
    // STATIC IP makes the address boxes count, so a finding on an address box can show.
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

    // A list is typed into through its line edit.
    auto *list = qobject_cast<QComboBox *>(control);
    retype(list ? list->lineEdit() : qobject_cast<QLineEdit *>(control), value);
    catchUp();
    QAccessibleInterface *finding = findingIn(accessible);
    QVERIFY(finding);
    QCOMPARE(finding->text(QAccessible::Name), name);
    QVERIFY(finding->text(QAccessible::Description).startsWith("What the APRS checks found in"));
    // The field's own accessible name stays as it was and its description stays its name; the
    // finding is not focusable, so Tab never stops on it.
    QCOMPARE(accessible->text(QAccessible::Description), field);
    QCOMPARE(control->accessibleName(), nameBefore);
    QVERIFY(!finding->state().focusable);
}

void TestFieldAssistance::marksMoveNoControl()
{
    // Records where every named widget other than a mark sits within the window, so the layout
    // before and after the findings can be compared.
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
    // 999 is out of range in every address box, and the other values each draw a finding of their
    // own.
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
        // Removing the seven letters of "Finding" leaves the field's name.
        marked << mark->objectName().chopped(7);
        // Inside its field, and the field's text stops before it.
        auto *field = qobject_cast<QLineEdit *>(mark->parentWidget());
        QVERIFY(field);
        QVERIFY(field->rect().contains(mark->geometry()));
        // The field's right text margin is at least the mark's width, so the text never runs under
        // the mark.
        QVERIFY(field->textMargins().right() >= mark->width());
    }
    QCOMPARE(marked, withFindings);
    // Every field with a finding, and no other, has a visible mark.
    QCOMPARE(marked.size(), 16 + 5); // the address boxes, callsign, passcode, SSID, Tx/Rx, path
    QCOMPARE(geometries(), before);
}

// Findings never block an operation: with the NOCALL finding showing, Write data still writes
// NOCALL, and Save file asks nothing and leaves the log as it was.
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

void TestFieldAssistance::passcodeGoesInThroughTheModel()
{
    fx->form->Command0.click();
    // The SSID typed with the callsign must not hinder computing the passcode of BG7ZDQ.
    fx->form->Text4.setText("bg7zdq-9");
    catchUp();
    QMenu menu;
    const auto actions = offered(menu, "Text5");
    // The finding and the one way to settle it, not twice.
    QVERIFY(actions.contains("Warning: Not the passcode of BG7ZDQ (suggested: \"17070\")"));
    // The plain "Use" entry is left out because "Put in the passcode" settles the same finding.
    QVERIFY(!actions.contains("Use \"17070\""));
    QAction *put = actions.value("Put in the passcode of BG7ZDQ: 17070");
    QVERIFY(put && put->isEnabled());
    put->trigger();
    // The action writes the model at once; the widget shows the value only after a pass.
    QCOMPARE(fx->form->Text5.text(), QStringLiteral("17070"));
    catchUp();
    QCOMPARE(widget<QLineEdit>("Text5")->text(), QStringLiteral("17070"));
    QVERIFY(mark("Text5")->isHidden());
    QMenu again;
    // With the passcode already right, the entry is still offered but disabled.
    QVERIFY(!offered(again, "Text5").value("Put in the passcode of BG7ZDQ: 17070")->isEnabled());

    // No callsign to compute it from: nothing is offered.
    fx->form->Text4.setText("AB/1");
    QMenu none;
    for (const QString &text : offered(none, "Text5").keys())
        QVERIFY2(!text.startsWith("Put in the passcode"), qPrintable(text));
}

void TestFieldAssistance::suggestionsGoInThroughTheModel()
{
    fx->form->Command0.click();
    fx->form->Combo5.setText("01");
    fx->form->Combo7.setText("WIDE1-1WIDE2-2");
    catchUp();
    QMenu ssid;
    // Each suggestion in a finding is offered as a "Use" entry that writes the suggested value
    // through the model.
    offered(ssid, "Combo5").value("Use \"1\"")->trigger();
    QCOMPARE(fx->form->Combo5.text(), QStringLiteral("1"));
    QMenu path;
    offered(path, "Combo7").value("Use \"WIDE1-1WIDE2-1\"")->trigger();
    QCOMPARE(fx->form->Combo7.text(), QStringLiteral("WIDE1-1WIDE2-1"));
    catchUp();
    QVERIFY(mark("Combo5")->isHidden());
    QVERIFY(mark("Combo7")->isHidden());
    QCOMPARE(widget<QComboBox>("Combo7")->currentText(), QStringLiteral("WIDE1-1WIDE2-1"));

    // A callsign typed with its SSID: both go into their boxes at once.
    fx->form->Text4.setText("BH1ABC-7");
    catchUp();
    QMenu callsign;
    // A callsign with its SSID offers one entry that fills both boxes at once.
    QAction *use = offered(callsign, "Text4").value("Use \"BH1ABC\", and SSID \"7\"");
    QVERIFY(use);
    use->trigger();
    QCOMPARE(fx->form->Text4.text(), QStringLiteral("BH1ABC"));
    QCOMPARE(fx->form->Combo5.text(), QStringLiteral("7"));
}

void TestFieldAssistance::usualChannelsInTheFrequencysMenu()
{
    fx->form->Command0.click(); // 144.6400, China's channel
    QMenu menu;
    // The submenu checks the channel that matches the field: here the 144.6400 left by Command0.
    QMenu *channels = offered(menu, "Text31").value("Usual APRS channels")->menu();
    QVERIFY(channels);
    QStringList texts;
    for (QAction *channel : channels->actions()) {
        texts << channel->text();
        QCOMPARE(channel->isChecked(), channel->text() == "144.640 MHz, China");
    }
    QCOMPARE(texts.size(), 7);
    QCOMPARE(texts.first(), QStringLiteral("144.390 MHz, North America"));
    channels->actions().first()->trigger();
    // A picked channel is written with four decimals.
    QCOMPARE(fx->form->Text31.text(), QStringLiteral("144.3900"));
}

void TestFieldAssistance::menusOpenFromTheKeyboard_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("offer");
    QTest::newRow("passcode") << "Text5"
                              << "Put in the passcode of NOCALL: 12960";
    QTest::newRow("position") << "Text8" << QString::fromUtf8("Position helper\u2026");
    QTest::newRow("frequency") << "Text31"
                               << "Usual APRS channels";
    QTest::newRow("list") << "Combo5"
                          << "Warning: An SSID is a number from 0 to 15";
}

// The context-menu key on a focused field opens its menu, which holds the standard editing
// actions and the field's own.
void TestFieldAssistance::menusOpenFromTheKeyboard()
{
    QFETCH(QString, field);
    QFETCH(QString, offer);
    fx->form->Command0.click();
    // 99 is not a valid SSID, so the list's menu holds a warning.
    fx->form->Combo5.setText("99");
    catchUp();
    QWidget *control = widget<QWidget>(field);
    control->setFocus();
    // Focus arrives through the event loop, so the test waits for it.
    QVERIFY(QTest::qWaitFor([&] { return control->hasFocus(); }));
    QStringList texts;
    whileOpen<QMenu>(
        [&] {
            // Keyboard-reason context event at a point inside the field, sent to the widget that
            // really has focus, which for a list is its inner line edit.
            QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(4, 4), QPoint(4, 4));
            QApplication::sendEvent(QApplication::focusWidget(), &key);
        },
        [&](QMenu *menu) {
            for (QAction *action : menu->actions())
                texts << action->text();
            menu->close();
        });
    QVERIFY2(texts.contains(offer), qPrintable(texts.join('|')));
    // Exactly one Paste shows that the standard editing actions are there once, not added twice.
    QVERIFY2(texts.filter("Paste").size() == 1, qPrintable(texts.join('|')));
}

void TestFieldAssistance::positionDialogReadsTheField()
{
    PositionDialog dialog("=3352.10SI15112.50E&PHG5132 Sydney", 61);
    const auto box = [&](const char *name) { return dialog.findChild<QLineEdit *>(name)->text(); };
    QCOMPARE(box("latitude"), QStringLiteral("33°52.10'S"));
    QCOMPARE(box("longitude"), QStringLiteral("151°12.50'E"));
    QCOMPARE(dialog.findChild<QLabel *>("latitudeReading")->text(),
             QString::fromUtf8("33° 52.10′ S"));
    QVERIFY(dialog.findChild<QCheckBox *>("messaging")->isChecked());
    QCOMPARE(dialog.findChild<QComboBox *>("symbols")->currentText(),
             QStringLiteral("Internet gateway, two-way  I&"));
    QCOMPARE(box("symbolTable"), QStringLiteral("\\"));
    QCOMPARE(box("overlay"), QStringLiteral("I"));
    QCOMPARE(box("symbolCode"), QStringLiteral("&"));
    QVERIFY(dialog.findChild<QGroupBox *>("phg")->isChecked());
    QCOMPARE(box("power"), QStringLiteral("25"));
    QCOMPARE(box("height"), QStringLiteral("20"));
    QCOMPARE(dialog.findChild<QComboBox *>("heightUnit")->currentText(), QStringLiteral("ft"));
    QCOMPARE(box("gain"), QStringLiteral("3"));
    QCOMPARE(dialog.findChild<QComboBox *>("direction")->currentIndex(), 2);
    QCOMPARE(dialog.findChild<QLabel *>("phgReading")->text(),
             QString::fromUtf8("PHG5132: 25 W, 20 ft (6 m), 3 dB, toward the east (90°)"));
    QCOMPARE(box("comment"), QStringLiteral(" Sydney"));
    // The text without its comment is 27 characters; with the 7 of " Sydney" it makes 34, and 61 −
    // 34 leaves 27.
    QCOMPARE(dialog.findChild<QLabel *>("commentLeft")->text(),
             QStringLiteral("27 characters left"));
    QCOMPARE(box("preview"), QStringLiteral("=3352.10SI15112.50E&PHG5132 Sydney"));
    QCOMPARE(dialog.text(), QStringLiteral("=3352.10SI15112.50E&PHG5132 Sydney"));
    QVERIFY(!dialog.findChild<QLabel *>("notRead"));

    // Text the dialog cannot read gives an empty result and a disabled OK.
    PositionDialog other("somewhere near the river", 61);
    QVERIFY(other.findChild<QLabel *>("notRead"));
    QVERIFY(other.text().isEmpty());
    QDialogButtonBox *buttons = other.findChild<QDialogButtonBox *>();
    QVERIFY(!buttons->button(QDialogButtonBox::Ok)->isEnabled());
}

void TestFieldAssistance::positionDialogBuildsAsTheUserTypes()
{
    PositionDialog dialog("!3035.00N/11417.00ErPHG1010", 61);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const auto edit = [&](const char *name) { return dialog.findChild<QLineEdit *>(name); };
    QPushButton *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);

    // −33.8683 becomes 33° and 0.8683 × 60 = 52.098 minutes, written 3352.10S; "151 12.5 E"
    // becomes 15112.50E.
    retype(edit("latitude"), "-33.8683");
    retype(edit("longitude"), "151 12.5 E");
    QCOMPARE(dialog.text(), QStringLiteral("!3352.10S/15112.50ErPHG1010"));
    QCOMPARE(edit("preview")->text(), dialog.text());

    // A latitude in seconds and a symbol from the list, with its overlay.
    retype(edit("latitude"), "33 52 06 S");
    auto *symbols = dialog.findChild<QComboBox *>("symbols");
    symbols->setFocus();
    const int igate = symbols->findText("Internet gateway, receive only  R&");
    QVERIFY(igate >= 0);
    symbols->setCurrentIndex(igate);
    // activated is emitted by hand, since setCurrentIndex alone does not emit it.
    emit symbols->activated(igate);
    QVERIFY(edit("overlay")->isEnabled());
    QCOMPARE(dialog.text(), QStringLiteral("!3352.10SR15112.50E&PHG1010"));

    // PHG from watts, metres, dB and a direction.
    retype(edit("power"), "50");
    retype(edit("height"), "30");
    dialog.findChild<QComboBox *>("heightUnit")->setCurrentIndex(0);
    retype(edit("gain"), "6");
    dialog.findChild<QComboBox *>("direction")->setCurrentIndex(8);
    // 50 W is coded as 7 (7² = 49 W), 30 m as 3 (80 ft), 6 dB as 6, and direction index 8 as
    // north.
    QCOMPARE(dialog.text(), QStringLiteral("!3352.10SR15112.50E&PHG7368"));
    QCOMPARE(dialog.findChild<QLabel *>("phgReading")->text(),
             QString::fromUtf8("PHG7368: 49 W, 80 ft (24 m), 6 dB, toward the north (360°)"));

    // Ambiguity, the comment and its room.
    dialog.findChild<QComboBox *>("ambiguity")->setCurrentIndex(2);
    retype(edit("comment"), "igate");
    // Ambiguity index 2 blanks the last two digits of the minutes; the text is now 32 characters,
    // leaving 29.
    QCOMPARE(dialog.text(), QStringLiteral("!3352.  SR15112.  E&PHG7368igate"));
    QCOMPARE(dialog.findChild<QLabel *>("commentLeft")->text(),
             QStringLiteral("29 characters left"));
    retype(edit("comment"), QString(40, 'c'));
    // A 40-character comment makes 27 + 40 = 67, six more than 61.
    QCOMPARE(dialog.findChild<QLabel *>("commentLeft")->text(),
             QStringLiteral("6 characters too many"));
    QVERIFY(ok->isEnabled()); // told, not refused

    // Without PHG; then a typed symbol that is in the list selects it.
    dialog.findChild<QGroupBox *>("phg")->setChecked(false);
    retype(edit("comment"), "");
    retype(edit("overlay"), "");
    retype(edit("symbolTable"), "/");
    retype(edit("symbolCode"), ">");
    QCOMPARE(symbols->currentText(), QStringLiteral("Car  />"));
    QVERIFY(!edit("overlay")->isEnabled());
    QCOMPARE(dialog.text(), QStringLiteral("!3352.  S/15112.  E>"));

    // A box that cannot be read: no text, no OK, and the box says why.
    retype(edit("latitude"), "95");
    QVERIFY(dialog.text().isEmpty());
    QVERIFY(edit("preview")->text().isEmpty());
    QVERIFY(!ok->isEnabled());
    QVERIFY(!dialog.findChild<QPushButton *>("showOnMap")->isEnabled());
    QVERIFY(!dialog.findChild<QLabel *>("latitudeReading")->text().isEmpty());
    retype(edit("symbolTable"), "\\");
    retype(edit("overlay"), "x");
    QCOMPARE(dialog.findChild<QLabel *>("symbolReading")->text(),
             QStringLiteral("An overlay is a digit or a capital letter"));
    QVERIFY(dialog.findChild<QLabel *>("symbolReading")->isVisible());
}

void TestFieldAssistance::positionDialogShowsThePointOnTheMap()
{
    UrlCatcher browser;
    // The https handler catches the address instead of opening a browser, and is removed before
    // checking.
    QDesktopServices::setUrlHandler("https", &browser, "open");
    PositionDialog dialog("!3035.00N/11417.00Er", 61);
    QTest::mouseClick(dialog.findChild<QPushButton *>("showOnMap"), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler("https");
    QCOMPARE(browser.urls.size(), 1);
    const QUrl url = browser.urls.first();
    QCOMPARE(url.host(), QStringLiteral("www.openstreetmap.org"));
    QCOMPARE(QUrlQuery(url).queryItemValue("mlat"), QStringLiteral("30.58333"));
    // 30°35.00' is 30 + 35/60 = 30.58333; 114°17.00' is 114.28333.
    QCOMPARE(QUrlQuery(url).queryItemValue("mlon"), QStringLiteral("114.28333"));
}

void TestFieldAssistance::positionHelperWritesTheFieldOnOk()
{
    fx->form->Command0.click();
    const QString before = fx->form->Text8.text();
    whileOpen<PositionDialog>([&] { assistance().openPositionHelper(); },
                              [](PositionDialog *dialog) {
                                  dialog->findChild<QLineEdit *>("latitude")->setText("45.5");
                                  dialog->reject();
                              });
    QCOMPARE(fx->form->Text8.text(), before); // Cancel: nothing changes

    // The button beside the field opens it too; OK puts the text in through the model.
    whileOpen<PositionDialog>(
        [&] { QTest::mouseClick(widget<QToolButton>("Text8Helper"), Qt::LeftButton); },
        [](PositionDialog *dialog) {
            dialog->findChild<QLineEdit *>("latitude")->setText("45.5");
            dialog->findChild<QLineEdit *>("comment")->setText(" home");
            QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
    // Only the latitude and the comment change: 45.5 becomes 4530.00N, and the rest of the old
    // text is kept.
    QCOMPARE(fx->form->Text8.text(), QStringLiteral("!4530.00N/11417.00ErPHG1010 home"));
    QCoreApplication::processEvents();
    QCOMPARE(widget<QLineEdit>("Text8")->text(), fx->form->Text8.text());
}

void TestFieldAssistance::positionHelperThroughAssistiveTechnology()
{
    fx->form->Command0.click();
    // The helper button is found among the field's accessible children by its name.
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(widget<QLineEdit>("Text8"));
    QAccessibleInterface *helper = nullptr;
    for (int i = 0; i < field->childCount(); ++i) {
        if (field->child(i)->text(QAccessible::Name) == "Position helper")
            helper = field->child(i);
    }
    QVERIFY(helper);
    QCOMPARE(helper->role(), QAccessible::Button);
    QVERIFY(helper->actionInterface());
    QString title;
    // Pressing it through the accessibility action interface must open the same dialog.
    whileOpen<PositionDialog>(
        [&] { helper->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); },
        [&](PositionDialog *dialog) {
            title = dialog->windowTitle();
            dialog->reject();
        });
    QCOMPARE(title, QStringLiteral("Position helper"));
}

QTEST_MAIN(TestFieldAssistance)
#include "tst_fieldassistance.moc"
