#pragma once

#include <QCoreApplication>
#include <QString>

namespace Aprs {

// The findings' and helpers' texts, translated. A plain tr("...") inside this namespace
// is what lupdate files under the context "Aprs", so the lookup uses the same context.
inline QString tr(const char *text)
{
    return QCoreApplication::translate("Aprs", text);
}

} // namespace Aprs
