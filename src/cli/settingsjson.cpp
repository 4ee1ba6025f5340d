/*
 * Turns a Form1 into JSON without changing it. settingsAsJson walks the settings table and writes
 * each field's shown values. findingsAsJson runs the APRS checks on the shown settings and writes
 * each finding with the captions of its fields.
 */
#include "cli/settingsjson.h"

#include "app/form1.h"
#include "app/settingstable.h"
#include "aprs/checks.h"
#include "setupfile/shownsettings.h"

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
        // values is indexed by control, so values.at(i) belongs to controls.at(i). Controls
        // without a JSON name write nothing.
        for (int i = 0; i < field.controls.size(); ++i) {
            const SettingsTable::FieldControl &control = field.controls.at(i);
            if (!control.json)
                continue;
            const QString name = QLatin1String(control.json);
            // A check box's value becomes true only when its text is exactly "1"; any other text
            // gives false.
            if (qobject_cast<const CheckBox *>(&control.control(form)))
                json.insert(name, values.at(i) == QLatin1String("1")); // ticked
            else
                json.insert(name, values.at(i));
        }
    }
    return json;
}

QJsonArray findingsAsJson(const Form1 &form)
{
    QJsonArray findings;
    for (const Aprs::Finding &finding : Aprs::checkSettings(shownSettings(form))) {
        QJsonArray alongside;
        for (const Aprs::FieldValue &other : finding.alongside) {
            alongside.append(QJsonObject{
                {"field", other.field},
                {"caption", SettingsTable::controlCaption(form, other.field)},
                {"value", other.value},
            });
        }
        // An empty suggestion is written as null rather than as "", and each other field the
        // finding lists goes under "alongside" with its caption and value.
        findings.append(QJsonObject{
            {"field", finding.field},
            {"caption", SettingsTable::controlCaption(form, finding.field)},
            {"severity", Aprs::severityName(finding.severity)},
            {"text", finding.text},
            {"suggestion",
             finding.suggestion.isEmpty() ? QJsonValue(QJsonValue::Null) : finding.suggestion},
            {"alongside", alongside},
        });
    }
    return findings;
}
