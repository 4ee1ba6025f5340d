#pragma once

#include "aprs/positiondraft.h"

#include <QDialog>

class PositionEntry;
class QDialogButtonBox;
class QPushButton;

// The position helper: the text of "Posi+Comment" taken apart into the boxes of a
// PositionEntry (latitude and longitude as people type them, a symbol from a list or
// typed, an overlay, PHG from watts, height, gain and direction, ambiguity, the comment)
// and made back into a report as the user types, with "Show on map". The caller puts
// text() into the field once the user presses OK.
class PositionDialog : public QDialog
{
    Q_OBJECT
public:
    // `fieldLimit`: how many characters the field holds (0: no limit).
    PositionDialog(const QString &text, int fieldLimit, QWidget *parent = nullptr);

    // The report the boxes make, or empty while a box cannot be read.
    QString text() const;
    Aprs::PositionDraft draft() const;
    void setDraft(const Aprs::PositionDraft &draft);

    // The point the boxes stand for, on the public map in the user's browser.
    void showOnMap();

private:
    void followEntry();

    PositionEntry *m_entry;
    QPushButton *m_map;
    QDialogButtonBox *m_buttons;
};
