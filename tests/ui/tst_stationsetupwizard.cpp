// "Set up a station…" offscreen: the assistant driven through its pages by mouse and by
// keyboard alone, Finish against typing the same values, Cancel, the write it may run, the
// pages that wait for a usable answer, the login test's place, and the status log's offer
// after a factory read.

#include "app/stationsetupoffer.h"
#include "aprs/stationsetup.h"
#include "devicelink.h"
#include "setupfile/shownsettings.h"
#include "ui/language.h"
#include "ui/positionentry.h"
#include "ui/stationsetuptool.h"
#include "ui/stationsetupwizard.h"
#include "ui/toolsmenu.h"

#include "windowtest.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

namespace {

// What the user types and picks on the pages.
struct Answers
{
    QString role = "digipeater";
    QString callsign = "py2abc";
    QString latitude = "-23.5505";
    QString longitude = "46 38.00 W";
    QString frequency; // empty: as the page proposes it
    QString wifiName = "club net";
    QString wifiPassword = "secret";
    bool staticAddress = true;
    QStringList addresses{"10.0.0.5", "255.255.255.0", "10.0.0.1", "10.0.0.2"};
};

// Everything the window model shows that the assistant or the user could change.
struct WindowState
{
    QStringList values;
    QList<bool> enabled;
    bool writeEnabled = false;
    QString statusLog;

    bool operator==(const WindowState &other) const
    {
        return values == other.values && enabled == other.enabled &&
               writeEnabled == other.writeEnabled && statusLog == other.statusLog;
    }
};

WindowState stateOf(const Form1 &form)
{
    WindowState state;
    for (const SettingsTable::SettingsField &field : SettingsTable::fields()) {
        for (const SettingsTable::FieldControl &control : field.controls) {
            state.values << control.control(form).name() + "=" + control.shown(form);
            state.enabled << control.control(form).isEnabled();
        }
    }
    state.values << "Text34=" + form.Text34.text() << "Text33=" + form.Text33.text();
    state.writeEnabled = form.Command7.isEnabled();
    state.statusLog = form.Text29.text();
    return state;
}

// Two passes let events posted while the first pass runs, such as a deferred layout or a slot
// queued by a click, run before the test looks again.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Clicks a radio button or check box on its indicator: a wide button takes clicks on its
// indicator and label only.
void clickIndicator(QAbstractButton *button)
{
    // The point sits 6 pixels in from the left edge at half the height, where the indicator is
    // drawn, so the click lands on it however wide the button is.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Replaces a line's text as the user does: select all, type.
void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    // Backspace deletes the whole selection, so the typed text replaces the old value instead of
    // being added to it.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Picks a list's item as the user does: the list opens, the item is chosen, Return.
void pickItem(QComboBox *list, const QString &item)
{
    const int index = list->findText(item);
    QVERIFY2(index >= 0, qPrintable(item));
    list->setFocus();
    list->showPopup();
    // Making the row current in the open popup and pressing Return commits that row as the user's
    // choice, which fires the same signals a real pick does.
    list->view()->setCurrentIndex(list->model()->index(index, list->modelColumn()));
    QTest::keyClick(list->view(), Qt::Key_Return);
    // The popup closes asynchronously after Return, so the check retries until the view is hidden.
    QTRY_VERIFY(!list->view()->isVisible());
}

} // namespace

class TestStationSetupWizard : public WindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void toolAndShortcut();
    void finishGivesWhatTypingGives();
    void cancelLeavesTheWindowAsItWas();
    void keyboardAlone();
    void everyControlIsNamed_data();
    void everyControlIsNamed();
    void pagesWaitForUsableAnswers_data();
    void pagesWaitForUsableAnswers();
    void wherePageFollowsThePlace();
    void summaryShowsChangesAndFindings();
    void writeNowWritesAndApplies();
    void loginTestIsOffered();
    void offerAfterAFactoryRead_data();
    void offerAfterAFactoryRead();

private:
    // Dereferences the first StationSetupTool found among the window's children; each test reaches
    // the assistant only through it.
    StationSetupTool &tool() { return *window->findChild<StationSetupTool *>(); }
    // Reads a device whose callsign is given, as the user presses "Read data".
    void readDevice(const QByteArray &callsign, bool answers = true)
    {
        DeviceOptions options;
        options.settings.callsign = callsign;
        if (!answers)
            options.faults.ignored << "AT+READ"
                                   << "SETUP";
        // The previous fake device is destroyed before a new one is attached to the same loop and
        // line.
        link.reset();
        // The options decide what the fake device reports; with the two commands ignored, it stays
        // silent and the read fails.
        link = std::make_unique<DeviceLink>(fx->loop, fx->line, options);
        fx->form->Combo1.pick("COM1");
        fx->form->Command6.click();
        settle();
    }
    StationSetupWizard *openWizard()
    {
        // open() returns the assistant, and settle() lets it finish showing before the caller
        // touches its pages.
        StationSetupWizard *wizard = tool().open();
        settle();
        return wizard;
    }
    // Fills every page with the mouse and the keyboard and goes on to the summary.
    static void fill(StationSetupWizard *wizard, const Answers &answers);

    // Made by readDevice, released in cleanup after the window has been closed.
    std::unique_ptr<DeviceLink> link;
};

void TestStationSetupWizard::init()
{
    openWindow();
}

void TestStationSetupWizard::cleanup()
{
    // The window closes before the device link is released.
    closeWindow(); // and the assistant it holds
    link.reset();
}

void TestStationSetupWizard::fill(StationSetupWizard *wizard, const Answers &answers)
{
    // qFatal stops the whole run, not just this test, when a page lacks a widget with the expected
    // object name.
    const auto find = [wizard](const char *name) {
        QWidget *found = wizard->findChild<QWidget *>(name);
        if (!found)
            qFatal("no widget %s", name);
        return found;
    };
    // Next must already be enabled: a page still waiting for an answer fails the check and is
    // named by its object name.
    const auto next = [wizard] {
        QAbstractButton *button = wizard->button(QWizard::NextButton);
        QVERIFY2(button->isEnabled(), qPrintable(wizard->currentPage()->objectName()));
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    };
    QCOMPARE(wizard->currentPage()->objectName(), QString("StationRolePage"));
    // The object name is "role_" plus the answer, e.g. "role_digipeater" for the default role.
    clickIndicator(static_cast<QRadioButton *>(find(qPrintable("role_" + answers.role))));
    next();
    retype(static_cast<QLineEdit *>(find("callsign")), answers.callsign);
    next();
    retype(static_cast<QLineEdit *>(find("latitude")), answers.latitude);
    retype(static_cast<QLineEdit *>(find("longitude")), answers.longitude);
    // With no frequency in the answers, the field keeps whatever the page proposed for the place.
    if (!answers.frequency.isEmpty())
        retype(static_cast<QLineEdit *>(find("frequency")), answers.frequency);
    next();
    retype(static_cast<QLineEdit *>(find("wifiName")), answers.wifiName);
    retype(static_cast<QLineEdit *>(find("wifiPassword")), answers.wifiPassword);
    clickIndicator(
        static_cast<QRadioButton *>(find(answers.staticAddress ? "staticAddress" : "dhcp")));
    if (answers.staticAddress) {
        // These rows take Answers::addresses in order: the first string goes to "address", the
        // fourth to "dns".
        const char *rows[] = {"address", "mask", "gateway", "dns"};
        for (int row = 0; row < 4; ++row)
            retype(static_cast<QLineEdit *>(find(rows[row])), answers.addresses.at(row));
    }
    next();
    // Four Next clicks (role, callsign, place, network) must have led to the summary.
    QCOMPARE(wizard->currentPage()->objectName(), QString("StationSummaryPage"));
}

void TestStationSetupWizard::toolAndShortcut()
{
    QAction *action = tool().action();
    QCOMPARE(action->text(), QString("Set up a station…"));
    QCOMPARE(action->shortcut(), QKeySequence("Ctrl+N"));
    QVERIFY(window->tools().toolsMenu()->actions().contains(action));
    // Ctrl+N goes to the main window; the assistant it opens must then be the active modal widget.
    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
    settle();
    auto *wizard = qobject_cast<StationSetupWizard *>(QApplication::activeModalWidget());
    QVERIFY(wizard);
    QVERIFY(wizard->isVisible());
    // Asking again brings the same one to the front.
    QCOMPARE(tool().open(), wizard);
}

// Finish and a user who types the same values into a second window, each after reading
// the same factory device, leave the two windows alike.
void TestStationSetupWizard::finishGivesWhatTypingGives()
{
    readDevice("NOCALL");
    StationSetupWizard *wizard = openWizard();
    fill(wizard, Answers());
    // The setup and its change list are taken now, because Finish destroys the assistant and its
    // pages.
    const Aprs::StationSetup setup = wizard->setup();
    const QList<Aprs::SetupChange> changes = Aprs::setupChanges(*fx->form, setup);
    // A QPointer turns null when the assistant is deleted, which is how its closing is observed.
    const QPointer<StationSetupWizard> open = wizard;
    QTest::mouseClick(wizard->button(QWizard::FinishButton), Qt::LeftButton);
    QTRY_VERIFY(open.isNull()); // closed, and gone
    QCOMPARE(fx->form->Text4.text(), QString("PY2ABC"));
    // The place is built from the answers: -23.5505 is 23° and 0.5505 × 60 = 33.03 minutes, south,
    // giving 2333.03S; "46 38.00 W" becomes 04638.00W.
    QCOMPARE(fx->form->Text8.text(), QString("!2333.03S/04638.00W#"));

    // A second fixture and window read the same NOCALL device, so both windows start from the same
    // factory values.
    FormFixture typedFx;
    typedFx.addPort("/dev/ttyUSB0");
    typedFx.create();
    MainWindow typedWindow(*typedFx.form);
    typedWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&typedWindow));
    DeviceOptions options;
    options.settings.callsign = "NOCALL";
    DeviceLink typedLink(typedFx.loop, typedFx.line, options);
    typedFx.form->Combo1.pick("COM1");
    typedFx.form->Command6.click();
    settle();
    // Before anything is typed, the two windows must differ, or the final comparison would prove
    // nothing.
    QVERIFY(!(stateOf(*typedFx.form) == stateOf(*fx->form)));

    // Each value the summary lists, typed or picked in the window's own widgets.
    for (const Aprs::SetupChange &change : changes) {
        // Rows the summary lists as unchanged need no typing.
        if (!change.changes())
            continue;
        const QStringList values =
            change.controls.size() == 4 ? change.after.split('.') : QStringList{change.after};
        for (int i = 0; i < change.controls.size(); ++i) {
            QWidget *field = typedWindow.findChild<QWidget *>(change.controls.at(i));
            QVERIFY2(field, qPrintable(change.controls.at(i)));
            if (auto *edit = qobject_cast<QLineEdit *>(field)) {
                retype(edit, values.at(i));
            } else if (auto *list = qobject_cast<QComboBox *>(field)) {
                // A value that is one of the list's items is picked; any other value is typed into
                // the list's editable line.
                if (list->findText(values.at(i)) >= 0)
                    pickItem(list, values.at(i));
                else
                    retype(list->lineEdit(), values.at(i));
            } else if (auto *check = qobject_cast<QCheckBox *>(field)) {
                // A changed check box only needs to flip, so one click on its indicator does it.
                clickIndicator(check);
            }
            settle();
        }
    }
    const WindowState typed = stateOf(*typedFx.form);
    const WindowState finished = stateOf(*fx->form);
    // Values and enabled states are compared apart first, so a failure shows which part differs
    // before the whole state is compared.
    QCOMPARE(finished.values, typed.values);
    QCOMPARE(finished.enabled, typed.enabled);
    QVERIFY(finished == typed);
    // Nothing was sent beyond the read.
    QCOMPARE(link->model().settings().callsign, QByteArray("NOCALL"));
}

void TestStationSetupWizard::cancelLeavesTheWindowAsItWas()
{
    readDevice("NOCALL");
    const WindowState before = stateOf(*fx->form);
    const QByteArray sentBefore = fx->line.written();
    StationSetupWizard *wizard = openWizard();
    fill(wizard, Answers());
    // "Write now" is ticked so that Cancel is shown to drop the write as well as the values.
    wizard->findChild<QCheckBox *>("writeNow")->setChecked(true);
    const QPointer<StationSetupWizard> open = wizard;
    QTest::keyClick(wizard, Qt::Key_Escape);
    QTRY_VERIFY(open.isNull());
    // The fake loop is moved well ahead, so any write started late would already have put bytes on
    // the line.
    fx->loop.advanceBy(10000);
    settle();
    QVERIFY(stateOf(*fx->form) == before);
    // The bytes written to the line must be exactly those of the read.
    QCOMPARE(fx->line.written(), sentBefore);
}

// From the shortcut to Finish with keys only: Tab and the arrows to move, typing, Return
// for the default button.
void TestStationSetupWizard::keyboardAlone()
{
    readDevice("N0CALL");
    // The main window must be active for Ctrl+N to reach it.
    window->activateWindow();
    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
    settle();
    auto *wizard = qobject_cast<StationSetupWizard *>(QApplication::activeModalWidget());
    QVERIFY(wizard);
    // Focus is read from the application, so the assistant is made the active window and keys go
    // to its focused widget.
    QApplication::setActiveWindow(wizard);
    const auto focused = [] { return QApplication::focusWidget(); };
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(focused(), key, modifiers);
        settle();
    };
    const auto tabTo = [&](const QString &name) {
        // At most 40 Tab presses; if the name is never reached, the comparison below fails with
        // the widget that has focus.
        for (int i = 0; i < 40 && focused()->objectName() != name; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(focused()->objectName(), name);
    };

    tabTo("role_igate");
    // Arrow keys move the checked radio button inside the role group, two steps down from the
    // gateway to the car.
    press(Qt::Key_Down); // the receive-only gateway
    press(Qt::Key_Down); // the car
    QVERIFY(wizard->findChild<QRadioButton *>("role_car")->isChecked());
    // Return presses the default button, which is Next on every page but the last.
    press(Qt::Key_Return);
    QCOMPARE(wizard->currentPage()->objectName(), QString("StationCallsignPage"));
    tabTo("callsign");
    QTest::keyClicks(focused(), "w1aw");
    press(Qt::Key_Return);
    tabTo("latitude");
    // The degrees, minutes and seconds form "39 44 21 N" is 39° 44 + 21/60 = 44.35 minutes, shown
    // below as 3944.35N.
    QTest::keyClicks(focused(), "39 44 21 N");
    tabTo("longitude");
    // 104.9903 is 104° and 0.9903 × 60 = 59.418 minutes, rounded to 10459.42W.
    QTest::keyClicks(focused(), "104.9903W");
    press(Qt::Key_Return);
    QCOMPARE(wizard->currentPage()->objectName(), QString("StationNetworkPage"));
    // The network page is accepted with its defaults, untouched.
    press(Qt::Key_Return);
    QCOMPARE(wizard->currentPage()->objectName(), QString("StationSummaryPage"));
    auto *writeNow = wizard->findChild<QCheckBox *>("writeNow");
    // Alt+W is the mnemonic of the check box's label; pressing it twice leaves the box unchecked,
    // so this Finish does not write.
    press(Qt::Key_W, Qt::AltModifier); // "&Write to the device now", clicked as it is shown
    QTRY_VERIFY(writeNow->isChecked());
    press(Qt::Key_W, Qt::AltModifier);
    QTRY_VERIFY(!writeNow->isChecked());
    press(Qt::Key_Return); // Finish
    QCOMPARE(fx->form->Text4.text(), QString("W1AW"));
    QCOMPARE(fx->form->Combo5.text(), QString("9"));
    QCOMPARE(fx->form->Text5.text(), QString("25988"));
    QCOMPARE(fx->form->Text8.text(), QString("!3944.35N/10459.42W>"));
    // The frequency and the server below come from the place, since none was typed.
    QCOMPARE(fx->form->Text31.text(), QString("144.3900"));
    QCOMPARE(fx->form->Combo3.text(), QString("noam.aprs2.net"));
}

void TestStationSetupWizard::everyControlIsNamed_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << Language::english;
    QTest::newRow("Chinese") << Language::simplifiedChinese;
}

// On every page, each control the keyboard reaches has a name for assistive technology,
// and in Chinese the pages' titles are translated.
void TestStationSetupWizard::everyControlIsNamed()
{
    QFETCH(QString, language);
    // The Language object is kept for the whole check, while the pages are built and read.
    const Language shown(language);
    // The assistant is built directly on the stack, so its pages can be checked without the tool.
    StationSetupWizard wizard(*fx->form);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    for (int id : wizard.pageIds()) {
        QWizardPage *page = wizard.page(id);
        QVERIFY(!page->title().isEmpty());
        if (language == Language::simplifiedChinese)
            QVERIFY2(page->title().contains(QRegularExpression("[\\x{4E00}-\\x{9FFF}]")),
                     qPrintable(page->title()));
        for (QWidget *control : page->findChildren<QWidget *>()) {
            // Only controls shown on the page that Tab can reach must carry a name.
            if (!control->isVisibleTo(page) || !(control->focusPolicy() & Qt::TabFocus))
                continue;
            // Inner widgets of combo boxes and item views, and Qt's own "qt_" parts, are skipped.
            if (qobject_cast<QComboBox *>(control->parentWidget()) ||
                qobject_cast<QAbstractItemView *>(control->parentWidget()) ||
                control->objectName().startsWith("qt_"))
                continue; // a part of a Qt widget, named by its owner
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY(accessible);
            QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(),
                     qPrintable(page->objectName() + "/" + control->objectName()));
        }
    }
}

void TestStationSetupWizard::pagesWaitForUsableAnswers_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("problemLabel");
    // The last column is a piece of text the named label must contain, not the label's whole text.
    QTest::addColumn<QString>("problem");
    QTest::newRow("placeholder callsign") << "StationCallsignPage"
                                          << "callsign"
                                          << "nocall"
                                          << "callsignProblem"
                                          << "placeholder";
    QTest::newRow("callsign without a digit") << "StationCallsignPage"
                                              << "callsign"
                                              << "ABCDEF"
                                              << "callsignProblem"
                                              << "one digit";
    QTest::newRow("latitude beyond 90") << "StationWherePage"
                                        << "latitude"
                                        << "95"
                                        << "latitudeReading"
                                        << "90";
    QTest::newRow("frequency outside the band") << "StationWherePage"
                                                << "frequency"
                                                << "14.39"
                                                << "frequencyNote"
                                                << "2 m band";
    QTest::newRow("WiFi name with a comma") << "StationNetworkPage"
                                            << "wifiName"
                                            << "club,net"
                                            << "wifiProblem"
                                            << "comma";
    // The mask has a one bit after zero bits, so it is not a run of ones followed by zeros.
    QTest::newRow("mask with a hole") << "StationNetworkPage"
                                      << "mask"
                                      << "255.0.255.0"
                                      << "networkFindings"
                                      << "ones, then zeros";
    QTest::newRow("gateway elsewhere") << "StationNetworkPage"
                                       << "gateway"
                                       << "10.9.9.1"
                                       << "networkFindings"
                                       << "outside";
}

// A page with an answer the station cannot use says why and keeps Next greyed until the
// answer is fixed.
void TestStationSetupWizard::pagesWaitForUsableAnswers()
{
    QFETCH(QString, page);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, problemLabel);
    QFETCH(QString, problem);
    StationSetupWizard *wizard = openWizard();
    Answers answers;
    fill(wizard, answers);
    // The pages are filled first, then the assistant steps back from the summary to the page under
    // test, so every earlier page already holds good answers.
    while (wizard->currentPage()->objectName() != page)
        wizard->back();
    settle();
    auto *edit = wizard->currentPage()->findChild<QLineEdit *>(field);
    // The good value is kept so that retyping it shows Next enabling again.
    const QString good = edit->text();
    retype(edit, typed);
    if (page == "StationNetworkPage" && field != "wifiName")
        QVERIFY(wizard->findChild<QRadioButton *>("staticAddress")->isChecked());
    QVERIFY(!wizard->button(QWizard::NextButton)->isEnabled());
    auto *said = wizard->currentPage()->findChild<QLabel *>(problemLabel);
    QVERIFY2(said->text().contains(problem), qPrintable(said->text()));
    retype(edit, good);
    QVERIFY(wizard->button(QWizard::NextButton)->isEnabled());
}

// The place brings its region's channel and server; the preview shows the report with the
// role's symbol; a place without a usual channel waits for one typed.
void TestStationSetupWizard::wherePageFollowsThePlace()
{
    StationSetupWizard *wizard = openWizard();
    clickIndicator(wizard->findChild<QRadioButton *>("role_igate"));
    // next() is called directly; the role and callsign are valid, so the assistant moves on.
    wizard->next();
    retype(wizard->findChild<QLineEdit *>("callsign"), "BG7ZDQ");
    wizard->next();
    settle();
    auto *latitude = wizard->findChild<QLineEdit *>("latitude");
    auto *longitude = wizard->findChild<QLineEdit *>("longitude");
    auto *frequency = wizard->findChild<QLineEdit *>("frequency");
    auto *server = wizard->findChild<QComboBox *>("server");
    auto *region = wizard->findChild<QComboBox *>("region");
    retype(latitude, "39.9042");
    retype(longitude, "116.4074");
    // The region, channel and server are derived from the coordinates as they are typed.
    QCOMPARE(region->currentText(), QString("China"));
    QCOMPARE(frequency->text(), QString("144.6400"));
    QCOMPARE(server->currentText(), QString("asia.aprs2.net"));
    // 39.9042 is 39° 54.252 minutes and 116.4074 is 116° 24.444 minutes, giving 3954.25N and
    // 11624.44E; the two symbol characters come from the gateway role.
    QCOMPARE(wizard->findChild<QLineEdit *>("preview")->text(), QString("!3954.25NI11624.44E&"));
    QVERIFY(wizard->findChild<QPushButton *>("showOnMap")->isEnabled());

    // Ambiguity is the page's to choose; the report blanks the digits.
    auto *ambiguity = wizard->findChild<QComboBox *>("ambiguity");
    QVERIFY(ambiguity->isVisible());
    ambiguity->setCurrentIndex(1);
    // Ambiguity level 1 blanks the last digit of each coordinate: 3954.25 becomes "3954.2 " and
    // 11624.44 becomes "11624.4 ".
    QCOMPARE(wizard->setup().values.position, QString("!3954.2 NI11624.4 E&"));
    ambiguity->setCurrentIndex(0);
    // The symbol is the role's: the helper's symbol boxes are not shown here.
    QVERIFY(!wizard->findChild<QComboBox *>("symbols")->isVisible());

    // A region picked by hand brings its own channel.
    region->setCurrentIndex(region->findText("Japan"));
    QCOMPARE(frequency->text(), QString("144.6600"));
    QCOMPARE(wizard->setup().values.frequency, QString("144.6600"));

    retype(latitude, "0.5");
    // 0.5 is 0° 30 minutes north and -150 is 150° west, which the preview below shows as 0030.00N
    // and 15000.00W.
    retype(longitude, "-150");
    QCOMPARE(region->currentText(), QString("Elsewhere"));
    QCOMPARE(server->currentText(), QString("rotate.aprs2.net"));
    QVERIFY(frequency->text().isEmpty());
    QVERIFY(wizard->findChild<QLabel *>("frequencyNote")->text().contains("No usual APRS channel"));
    // With no channel for the region, Next waits until one is typed.
    QVERIFY(!wizard->button(QWizard::NextButton)->isEnabled());
    retype(frequency, "144.39");
    QVERIFY(wizard->button(QWizard::NextButton)->isEnabled());
    // The typed channel is kept as typed, "144.39", not padded to four decimals.
    QCOMPARE(wizard->setup().values.frequency, QString("144.39"));

    // Back to the role: the preview follows the new symbol.
    wizard->back();
    wizard->back();
    clickIndicator(wizard->findChild<QRadioButton *>("role_weather"));
    wizard->next();
    wizard->next();
    settle();
    // With the weather role the table and symbol characters change to '/' and '_' while the place
    // stays.
    QCOMPARE(wizard->findChild<QLineEdit *>("preview")->text(), QString("!0030.00N/15000.00W_"));
}

void TestStationSetupWizard::summaryShowsChangesAndFindings()
{
    readDevice("NOCALL");
    StationSetupWizard *wizard = openWizard();
    Answers answers;
    // A frequency the page would not propose is typed, so its row in the summary must carry a
    // finding.
    answers.frequency = "145.0";
    fill(wizard, answers);
    QTableWidget *table = wizard->findChild<QTableWidget *>("summary");
    QMap<QString, QStringList> rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        // Column 0 holds the field's name and becomes the map's key; the other columns are, in
        // order, changes, now, after and checks.
        for (int column = 1; column < table->columnCount(); ++column)
            cells << table->item(row, column)->text();
        rows.insert(table->item(row, 0)->text(), cells);
    }
    // Changes, now, after, checks.
    QCOMPARE(rows["Callsign"], (QStringList{"changes", "NOCALL", "PY2ABC", "none"}));
    QCOMPARE(rows["DIGI"].at(2), QString("ticked"));
    QCOMPARE(rows["IP"].at(2), QString("10.0.0.5"));
    QCOMPARE(rows["ssid"].at(2), QString("club net"));
    // A value the user typed can have findings; the assistant's own have none.
    QVERIFY2(rows["Tx/Rx"].at(3).startsWith("Not a usual APRS channel"),
             qPrintable(rows["Tx/Rx"].at(3)));
    // Fields the assistant filled in itself have no findings.
    for (const char *field : {"SSID", "Pass", "Posi+Comment", "Server", "Path", "Alias"})
        QCOMPARE(rows[field].at(3), QString("none"));
    // A field the assistant does not set gets no row at all.
    QVERIFY(!rows.contains("Backlight"));
    QVERIFY(wizard->findChild<QLabel *>("writeNote")->text().contains("\"Apply\""));
}

void TestStationSetupWizard::writeNowWritesAndApplies()
{
    readDevice("NOCALL");
    StationSetupWizard *wizard = openWizard();
    fill(wizard, Answers());
    wizard->findChild<QCheckBox *>("writeNow")->setChecked(true);
    QList<Outcome> outcomes;
    // Every finished operation of the form is recorded, in order.
    connect(fx->form.get(), &Form1::operationFinished, this,
            [&](const Outcome &outcome) { outcomes << outcome; });
    QTest::mouseClick(wizard->button(QWizard::FinishButton), Qt::LeftButton);
    // Finish with "write now" runs two operations: the write and then the WiFi one.
    QTRY_COMPARE(outcomes.size(), 2);
    QCOMPARE(outcomes[0].operation, Outcome::Operation::Write);
    QVERIFY(outcomes[0].succeeded());
    QCOMPARE(outcomes[1].operation, Outcome::Operation::Wifi);
    const DeviceSettings &device = link->model().settings();
    QCOMPARE(device.callsign, QByteArray("PY2ABC"));
    QCOMPARE(device.position, QByteArray("!2333.03S/04638.00W#"));
    // The frequency is the one the place page proposed, since the answers left it empty.
    QCOMPARE(device.frequency, QByteArray("145.5700"));
    QCOMPARE(device.wifiName, QByteArray("club net"));
    QCOMPARE(device.wifiPassword, QByteArray("secret"));
}

void TestStationSetupWizard::loginTestIsOffered()
{
    StationSetupWizard *wizard = openWizard();
    fill(wizard, Answers());
    // The window offers its own login test (tst_logintest tries it against a fake server).
    QVERIFY(!wizard->findChild<QPushButton *>("loginTest")->isHidden());
    const QPointer<StationSetupWizard> closed = wizard;
    wizard->reject();
    QTRY_VERIFY(closed.isNull()); // a closed assistant goes away
    QList<Aprs::StationSetup> tested;
    // The tool's login test is replaced by one that only records the setup it is given.
    tool().setLoginTest([&](const Aprs::StationSetup &setup, QWidget *) { tested << setup; });
    wizard = openWizard();
    fill(wizard, Answers());
    auto *button = wizard->findChild<QPushButton *>("loginTest");
    QVERIFY(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(tested.size(), 1);
    QCOMPARE(tested[0].values.callsign, QString("PY2ABC"));
    QCOMPARE(tested[0].values.passcode, QString("21433"));
    // The server was chosen by the place page from the answers' coordinates.
    QCOMPARE(tested[0].values.server, QString("soam.aprs2.net"));
}

void TestStationSetupWizard::offerAfterAFactoryRead_data()
{
    QTest::addColumn<QByteArray>("callsign");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<bool>("offered");
    // Columns: the callsign the device reports, whether it answers the read, and whether the offer
    // must appear.
    QTest::newRow("NOCALL") << QByteArray("NOCALL") << true << true;
    QTest::newRow("N0CALL") << QByteArray("N0CALL") << true << true;
    // An empty callsign counts as a factory device too.
    QTest::newRow("none") << QByteArray("") << true << true;
    QTest::newRow("the station's own") << QByteArray("BG7ZDQ") << true << false;
    // A read that fails makes no offer, even for a factory callsign.
    QTest::newRow("a read that failed") << QByteArray("NOCALL") << false << false;
}

// The status log offers the assistant after a read that finds no callsign of the owner's,
// once in the window's life.
void TestStationSetupWizard::offerAfterAFactoryRead()
{
    QFETCH(QByteArray, callsign);
    QFETCH(bool, answers);
    QFETCH(bool, offered);
    const QString offer = "Tools → Set up a station… (Ctrl+N)";
    readDevice(callsign, answers);
    QCOMPARE(fx->form->Text29.text().contains(offer), offered);
    // The tool's offer object agrees with what the log shows.
    QCOMPARE(tool().offer().offered(), offered);
    if (offered) {
        QCOMPARE(fx->form->Text29.text().count(offer), 1);
        // The offer follows the read's own "read ok" line in the log.
        QVERIFY(fx->form->Text29.text().indexOf("read ok") <
                fx->form->Text29.text().indexOf(offer));
    }
    // A second read of the same device writes a log without the offer, since the offer is made
    // once in the window's life.
    readDevice(callsign, answers);
    QVERIFY(!fx->form->Text29.text().contains(offer));
}

QTEST_MAIN(TestStationSetupWizard)
#include "tst_stationsetupwizard.moc"
