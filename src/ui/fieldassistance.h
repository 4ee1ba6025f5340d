#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class FieldButton;
class Form1;
class QLineEdit;
class QMenu;
class QPoint;
class QWidget;

namespace Aprs {
class SettingsFindings;
struct Finding;
} // namespace Aprs

// What the window adds beside its settings fields, without moving any control: a mark
// inside each checked field that shows the APRS checks' findings (an icon, the findings
// as its tooltip and as its accessible name), and in the field's context menu and the
// mark's menu the findings and their suggested values. Nothing here runs an operation or
// writes to the status log; a value goes into a field only when the user picks it, and
// then through the window model.
class FieldAssistance : public QObject
{
    Q_OBJECT
public:
    FieldAssistance(Form1 &form, QWidget *window);

    Aprs::SettingsFindings &findings() const { return *m_findings; }

    // The text a mark shows for a field's findings, one finding a line:
    // "Warning: Not the passcode of BG7ZDQ (suggested: "17070")".
    QString findingsText(const QList<Aprs::Finding> &findings) const;

    // Appends to a menu what the field's context menu and mark offer: its findings, the
    // values that can be put into it, and its helpers (the passcode of the callsign, the
    // usual APRS channels, the position helper).
    void fillMenu(QMenu *menu, const QString &field);

    // The position helper on the text of "Posi+Comment"; OK puts its report into the field.
    void openPositionHelper();

private:
    // The text field of a control: a text box, or the text field of a list.
    QLineEdit *textFieldOf(const QString &field) const;
    void addMark(const QString &field);
    void addPositionButton();
    void showFindings();
    void offerMenu(const QString &field, QWidget *host);
    void showMenu(const QString &field, QMenu *menu, const QPoint &globalPos);

    Form1 &m_form;
    QWidget *m_window;
    Aprs::SettingsFindings *m_findings;
    QHash<QString, FieldButton *> m_marks;
};
