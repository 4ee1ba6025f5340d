/*
 * Keeps small buttons inside a line edit's right end. FieldTray::of finds the tray that is a
 * direct child of the edit, or makes one; add reparents a button to the edit and watches it. When
 * the edit resizes, or a button is shown or hidden, arrange places the shown buttons right to left
 * and sets the edit's right text margin to their total width.
 */
#include "ui/fieldtray.h"

#include <QEvent>
#include <QLineEdit>
#include <QStyle>

#include <algorithm>

FieldButton::FieldButton(QWidget *parent) : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setCursor(Qt::ArrowCursor);
}

FieldTray::FieldTray(QLineEdit *edit) : QObject(edit), m_edit(edit)
{
    setObjectName(QStringLiteral("FieldTray"));
    edit->installEventFilter(this);
}

FieldTray &FieldTray::of(QLineEdit *edit)
{
    // A second call for the same edit returns the first tray, so all of its buttons share one
    // layout.
    if (auto *tray = edit->findChild<FieldTray *>(QString(), Qt::FindDirectChildrenOnly))
        return *tray;
    return *new FieldTray(edit);
}

void FieldTray::add(FieldButton *button)
{
    button->setParent(m_edit);
    button->installEventFilter(this);
    m_buttons << button;
    arrange();
}

bool FieldTray::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // A resize changes the button size and positions; showing or hiding a button changes which
    // buttons take room. No event is ever consumed.
    if ((watched == m_edit && type == QEvent::Resize) ||
        (watched != m_edit && (type == QEvent::ShowToParent || type == QEvent::HideToParent)))
        arrange();
    return false;
}

void FieldTray::arrange()
{
    const int frame =
        m_edit->hasFrame()
            ? m_edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_edit)
            : 0;
    // The height inside the frame, less 2, held between 10 and 18: a 30-pixel edit with a 1-pixel
    // frame gives 26, clamped to 18.
    const int side = std::clamp(m_edit->height() - 2 * frame - 2, 10, 18);
    int right = m_edit->width() - frame;
    int room = 0;
    for (const QPointer<FieldButton> &button : std::as_const(m_buttons)) {
        // Deleted buttons (null pointers) and hidden ones are skipped and take no room.
        if (!button || button->isHidden())
            continue;
        button->setFixedSize(side, side);
        button->setIconSize(QSize(side - 4, side - 4));
        button->move(right - side, (m_edit->height() - side) / 2);
        right -= side;
        room += side;
    }
    const QMargins margins(0, 0, room, 0);
    // Compared first, so an unchanged layout does not set the margins again.
    if (m_edit->textMargins() != margins)
        m_edit->setTextMargins(margins);
}
