#include "cli/settingsjson.h"

#include "app/form1.h"
#include "app/settingstable.h"

#include <QStringList>

QJsonObject settingsAsJson(const Form1 &form)
{
    QJsonObject json;
    for (const SettingsTable::SettingsField &field : SettingsTable::fields()) {
        const QStringList values = SettingsTable::shownValues(form, field);
        if (field.octets) {
            json.insert(QLatin1String(field.json), values.join(QLatin1Char('.')));
            continue;
        }
        for (int i = 0; i < field.controls.size(); ++i) {
            const SettingsTable::FieldControl &control = field.controls.at(i);
            if (!control.json)
                continue;
            const QString name = QLatin1String(control.json);
            if (qobject_cast<const CheckBox *>(&control.control(form)))
                json.insert(name, values.at(i) == QLatin1String("1")); // ticked
            else
                json.insert(name, values.at(i));
        }
    }
    return json;
}
