/*
 * A fixed list of common APRS symbols, built on first use, and lookups over it. findSymbol first
 * looks for an exact table-and-code match. For a digit or capital letter in the table place, it
 * then falls back to the alternate-table entry with that code that takes an overlay. Names are
 * only marked for translation here, and symbolName translates them under the same "AprsSymbols"
 * context.
 */
#include "aprs/symbols.h"

#include <QCoreApplication>

namespace Aprs {

namespace {

// Primary-table symbols never take an overlay.
Symbol primary(char code, const char *name)
{
    return {QLatin1Char('/'), QLatin1Char(code), name, false};
}

// The flag is set for overlay-letter entries such as "I&" too, but findSymbol's fallback reads it
// only on '\\' entries.
Symbol withOverlay(char table, char code, const char *name)
{
    return {QLatin1Char(table), QLatin1Char(code), name, true};
}

} // namespace

const QList<Symbol> &commonSymbols()
{
    // A function-local static, built once, so the pointers findSymbol returns stay valid until the
    // program ends.
    static const QList<Symbol> symbols = {
        primary('-', QT_TRANSLATE_NOOP("AprsSymbols", "House, fixed station")),
        primary('y', QT_TRANSLATE_NOOP("AprsSymbols", "House with a yagi antenna")),
        primary('#', QT_TRANSLATE_NOOP("AprsSymbols", "Digipeater")),
        withOverlay('\\', '#', QT_TRANSLATE_NOOP("AprsSymbols", "Digipeater with an overlay")),
        primary('&', QT_TRANSLATE_NOOP("AprsSymbols", "Gateway")),
        withOverlay('I', '&', QT_TRANSLATE_NOOP("AprsSymbols", "Internet gateway, two-way")),
        withOverlay('R', '&', QT_TRANSLATE_NOOP("AprsSymbols", "Internet gateway, receive only")),
        withOverlay('T', '&',
                    QT_TRANSLATE_NOOP("AprsSymbols", "Internet gateway, transmits one hop")),
        withOverlay('\\', '&', QT_TRANSLATE_NOOP("AprsSymbols", "Gateway with an overlay")),
        primary('r', QT_TRANSLATE_NOOP("AprsSymbols", "Repeater")),
        primary('n', QT_TRANSLATE_NOOP("AprsSymbols", "Node")),
        primary('_', QT_TRANSLATE_NOOP("AprsSymbols", "Weather station")),
        primary('`', QT_TRANSLATE_NOOP("AprsSymbols", "Dish antenna")),
        primary('L', QT_TRANSLATE_NOOP("AprsSymbols", "PC user")),
        primary(';', QT_TRANSLATE_NOOP("AprsSymbols", "Campground, portable station")),
        primary('>', QT_TRANSLATE_NOOP("AprsSymbols", "Car")),
        primary('k', QT_TRANSLATE_NOOP("AprsSymbols", "Truck")),
        primary('u', QT_TRANSLATE_NOOP("AprsSymbols", "Large truck (18 wheels)")),
        primary('v', QT_TRANSLATE_NOOP("AprsSymbols", "Van")),
        primary('j', QT_TRANSLATE_NOOP("AprsSymbols", "Jeep")),
        primary('R', QT_TRANSLATE_NOOP("AprsSymbols", "Recreational vehicle")),
        primary('U', QT_TRANSLATE_NOOP("AprsSymbols", "Bus")),
        primary('<', QT_TRANSLATE_NOOP("AprsSymbols", "Motorcycle")),
        primary('b', QT_TRANSLATE_NOOP("AprsSymbols", "Bicycle")),
        primary('[', QT_TRANSLATE_NOOP("AprsSymbols", "Person on foot")),
        primary('a', QT_TRANSLATE_NOOP("AprsSymbols", "Ambulance")),
        primary('f', QT_TRANSLATE_NOOP("AprsSymbols", "Fire engine")),
        primary('s', QT_TRANSLATE_NOOP("AprsSymbols", "Power boat")),
        primary('Y', QT_TRANSLATE_NOOP("AprsSymbols", "Sailing yacht")),
        primary('\'', QT_TRANSLATE_NOOP("AprsSymbols", "Small aircraft")),
        primary('^', QT_TRANSLATE_NOOP("AprsSymbols", "Large aircraft")),
        primary('X', QT_TRANSLATE_NOOP("AprsSymbols", "Helicopter")),
        primary('O', QT_TRANSLATE_NOOP("AprsSymbols", "Balloon")),
    };
    return symbols;
}

const Symbol *findSymbol(QChar table, QChar code)
{
    const QList<Symbol> &symbols = commonSymbols();
    for (const Symbol &symbol : symbols) {
        if (symbol.table == table && symbol.code == code)
            return &symbol;
    }
    // Only an overlay gets the fallback; '/' or '\\' without an exact entry finds nothing.
    if (!isOverlay(table))
        return nullptr;
    // Example: "3#" has no entry of its own, so it lands here and finds "\\#". "I&" already
    // matched in the first loop.
    for (const Symbol &symbol : symbols) {
        if (symbol.table == QLatin1Char('\\') && symbol.code == code && symbol.overlayAllowed)
            return &symbol;
    }
    return nullptr;
}

QString symbolName(const Symbol &symbol)
{
    // The context must match the one in QT_TRANSLATE_NOOP above, or the English name comes back.
    return QCoreApplication::translate("AprsSymbols", symbol.name);
}

bool isOverlay(QChar table)
{
    // Lowercase letters are not overlays, so "i&" is no symbol table.
    return (table >= QLatin1Char('0') && table <= QLatin1Char('9')) ||
           (table >= QLatin1Char('A') && table <= QLatin1Char('Z'));
}

bool isSymbolTable(QChar table)
{
    return table == QLatin1Char('/') || table == QLatin1Char('\\') || isOverlay(table);
}

bool isSymbolCode(QChar code)
{
    // Printable ASCII without the space.
    return code >= QLatin1Char('!') && code <= QLatin1Char('~');
}

} // namespace Aprs
