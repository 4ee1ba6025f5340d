// The window's text fields show their text as the program draws them on Windows' own
// platform (so on a display: scripts/test-windows.sh runs the tests under Wine on Xvfb):
// the read-only "Vers" boxes, the disabled CTCSS box, the update counter, and a settings
// field the model has filled. Under Wine, Qt's default font engine draws none of them.

#include "ui/fontengine.h"
#include "windowtest.h"

#include <QApplication>
#include <QLineEdit>

namespace {

// Pixels inside the field, its frame left out, that stand out from its background: the
// strokes of its text (a disabled field's grey "---" stands out less than black text).
int inkPixels(const QImage &image)
{
    const QRect inside = image.rect().adjusted(4, 4, -4, -4);
    const int background = qGray(image.pixel(inside.topLeft()));
    int ink = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (std::abs(qGray(image.pixel(x, y)) - background) > 32)
                ++ink;
        }
    }
    return ink;
}

} // namespace

class TestWindowText : public WindowTest
{
    Q_OBJECT

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }
    void fieldsShowTheirText_data();
    void fieldsShowTheirText();
};

void TestWindowText::fieldsShowTheirText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Vers: the program") << "Text12"
                                       << "Config 20161208";
    QTest::newRow("Vers: the device") << "Text6"
                                      << "KS936 ";
    QTest::newRow("CTCSS, disabled") << "Text32"
                                     << "---";
    QTest::newRow("the update counter") << "Text3"
                                        << "0/10";
    QTest::newRow("a callsign the model set") << "Text4"
                                              << "BG7ZDQ";
}

void TestWindowText::fieldsShowTheirText()
{
    QFETCH(QString, field);
    QFETCH(QString, shown);
    if (field == "Text4")
        fx->form->Text4.setText(shown);
    QLineEdit *edit = widget<QLineEdit>(field);
    QTRY_COMPARE(edit->text(), shown);
    const QImage drawn = edit->grab().toImage();
    const int ink = inkPixels(drawn);
    if (ink <= 8)
        drawn.save(field + QStringLiteral(".png")); // beside the test, to look at
    QVERIFY2(ink > 8, qPrintable(QStringLiteral("%1 pixels of text").arg(ink)));
}

int main(int argc, char *argv[])
{
    // The platform and its font engine as the program chooses them.
    FontEngine::choose(argc, argv);
    QApplication app(argc, argv);
    TestWindowText test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowtext.moc"
