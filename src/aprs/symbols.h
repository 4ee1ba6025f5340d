#pragma once

#include <QChar>
#include <QList>
#include <QString>

namespace Aprs {

// A symbol as a position report writes it: the table character (or the overlay written
// in its place) and the symbol code.
struct Symbol
{
    QChar table; // '/' primary, '\\' alternate, or an overlay 0-9, A-Z on an alternate symbol
    QChar code;
    const char *name; // English; symbolName() gives it translated
    // An alternate symbol that takes an overlay: a digit or capital letter may be written
    // in place of its table character ("I&", not "\\&I").
    bool overlayAllowed;
};

// The common symbols, in the order a list offers them: fixed stations and gateways, then
// vehicles and the rest.
const QList<Symbol> &commonSymbols();

// The common symbol written as `table` `code`, or nullptr. An overlay on an alternate
// symbol that takes one finds that symbol ("3#" finds "\\#") unless the overlay has an
// entry of its own ("I&").
const Symbol *findSymbol(QChar table, QChar code);

QString symbolName(const Symbol &symbol);

// '/', '\\', or an overlay 0-9, A-Z.
bool isSymbolTable(QChar table);
bool isOverlay(QChar table);
// One printable character, '!' to '~'.
bool isSymbolCode(QChar code);

} // namespace Aprs
