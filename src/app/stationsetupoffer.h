#pragma once

#include <QObject>
#include <QString>

class Form1;
struct Outcome;

// After a read that finds the device as it left the factory (no callsign of its own), the
// status log offers the set-up assistant: once in the window's life, however often such a
// device is read again.
class StationSetupOffer : public QObject
{
    Q_OBJECT
public:
    // `shortcut`: the assistant's keyboard shortcut as the menu shows it ("Ctrl+N").
    StationSetupOffer(Form1 &form, const QString &shortcut, QObject *parent = nullptr);

    bool offered() const { return m_offered; }

private:
    void readEnded(const Outcome &outcome);

    Form1 &m_form;
    QString m_shortcut;
    bool m_offered = false;
};
