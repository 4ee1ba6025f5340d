#pragma once

#include "aprs/positiondraft.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The position helper: the text of "Posi+Comment" taken apart into boxes (latitude and
// longitude as people type them, a symbol from a list or typed, an overlay, PHG from
// watts, height, gain and direction, ambiguity, the comment) and made back into a report
// as the user types, with "Show on map". It only shows Aprs::PositionDraft: the caller
// puts text() into the field once the user presses OK.
class PositionDialog : public QDialog
{
    Q_OBJECT
public:
    // `fieldLimit`: how many characters the field holds (0: no limit).
    PositionDialog(const QString &text, int fieldLimit, QWidget *parent = nullptr);

    // The report the boxes make, or empty while a box cannot be read.
    QString text() const { return m_result.text; }
    Aprs::PositionDraft draft() const;
    void setDraft(const Aprs::PositionDraft &draft);

    // The point the boxes stand for, on the public map in the user's browser.
    void showOnMap();

private:
    void build();
    void symbolPicked(int index);
    void selectListedSymbol();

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
    QPushButton *m_map;
    QDialogButtonBox *m_buttons;
};
