#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QToolButton>

class QLineEdit;

// A small button inside a text field's right end: a finding's mark, a helper's button.
// It takes no keyboard focus (the window's tab chain stays as it is; the field's context
// menu offers what it does) and exactly the room its field gives it.
class FieldButton : public QToolButton
{
    Q_OBJECT
public:
    explicit FieldButton(QWidget *parent = nullptr);

    QSize sizeHint() const override { return size(); }
    QSize minimumSizeHint() const override { return size(); }
};

// The buttons inside one field, right to left in the order they were added. The shown
// ones get room through the field's text margins, so the text never runs under them; a
// field made by ControlBinding leaves those margins out of its size hints, so the layout
// does not move.
class FieldTray : public QObject
{
    Q_OBJECT
public:
    // The tray of a field, made on first use.
    static FieldTray &of(QLineEdit *edit);

    void add(FieldButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FieldTray(QLineEdit *edit);
    void arrange();

    QLineEdit *m_edit;
    QList<QPointer<FieldButton>> m_buttons;
};
