#pragma once

#include "aprs/positiondraft.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;

// The boxes of a position report: latitude and longitude as people type them (each with
// what it was read as), a symbol from a list or typed with an overlay, PHG from watts,
// height, gain and direction, ambiguity, the comment, and a preview of the report they
// make. It only shows an Aprs::PositionDraft; a window that holds it shows the parts it
// asks for, and the others keep what the draft gave them.
class PositionEntry : public QWidget
{
    Q_OBJECT
public:
    enum Part
    {
        Place = 0x1,   // latitude, longitude and ambiguity
        Symbol = 0x2,  // the symbol and the data type
        Phg = 0x4,     // power, height, gain and direction
        Comment = 0x8, // the comment and the characters it has left
        Preview = 0x10,
        AllParts = 0x1F,
    };
    Q_DECLARE_FLAGS(Parts, Part)

    // `fieldLimit`: how many characters the field holds (0: no limit).
    PositionEntry(Parts parts, int fieldLimit, QWidget *parent = nullptr);

    Aprs::PositionDraft draft() const;
    void setDraft(const Aprs::PositionDraft &draft);
    // What the boxes make: the report (empty while a box cannot be read) and the point.
    const Aprs::PositionResult &result() const { return m_result; }

    // The point the boxes stand for, on the public map in the user's browser.
    void showOnMap();

    QLineEdit *latitudeBox() const { return m_latitude; }

signals:
    // The report or the point changed.
    void changed();

private:
    void build();
    void symbolPicked(int index);
    void selectListedSymbol();

    Parts m_parts;
    int m_fieldLimit;
    Aprs::PositionResult m_result;
    std::optional<Aprs::CourseSpeed> m_courseSpeed;
    bool m_filling = false;

    QLineEdit *m_latitude;
    QLabel *m_latitudeReading;
    QLineEdit *m_longitude;
    QLabel *m_longitudeReading;
    QCheckBox *m_messaging;
    QComboBox *m_symbols;
    QLineEdit *m_table;
    QLineEdit *m_code;
    QLineEdit *m_overlay;
    QLabel *m_symbolReading;
    QGroupBox *m_phg;
    QLineEdit *m_power;
    QLineEdit *m_height;
    QComboBox *m_heightUnit;
    QLineEdit *m_gain;
    QComboBox *m_direction;
    QLabel *m_phgReading;
    QComboBox *m_ambiguity;
    QLineEdit *m_comment;
    QLabel *m_commentLeft;
    QLineEdit *m_preview;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(PositionEntry::Parts)
