#include "app/receivedsettings.h"

void ReceivedSettings::lineEnded(const QString &line, bool applied)
{
    if (!applied)
        return;
    // Only the fields a setup file holds count as settings (the version line does not).
    const QList<const SettingsTable::SettingsField *> &saved = SettingsTable::savedFields();
    for (int i = 0; i < saved.size(); ++i) {
        const SettingsTable::SettingsField &field = *saved[i];
        if (!field.lineKey || !line.startsWith(QLatin1String(field.lineKey)))
            continue;
        if (m_lineOf.isEmpty())
            m_lineOf = QStringList(saved.size(), QString());
        // The dispatcher takes the value from a fixed column, whatever stands between the
        // key and it: the line is kept in the form a setup file has.
        const QString prefix = QLatin1String(field.linePrefix);
        m_lineOf[i] = prefix + line.mid(prefix.size());
        return;
    }
}

QStringList ReceivedSettings::lines() const
{
    QStringList came;
    for (const QString &line : m_lineOf) {
        if (!line.isNull())
            came << line;
    }
    return came;
}

QList<const SettingsTable::SettingsField *> ReceivedSettings::missingFields() const
{
    const QList<const SettingsTable::SettingsField *> &saved = SettingsTable::savedFields();
    QList<const SettingsTable::SettingsField *> missing;
    for (int i = 0; i < saved.size(); ++i) {
        if (m_lineOf.value(i).isNull())
            missing << saved[i];
    }
    return missing;
}
