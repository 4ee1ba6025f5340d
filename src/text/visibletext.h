#pragma once

#include <QByteArray>
#include <QString>

// Text shown where a control character would act instead of showing: a terminal, a log,
// a list. Control characters appear by their ASCII names in angle brackets (<CR>, <LF>,
// <TAB>, <NUL>, <ESC>, <DEL>, ...), and the characters 80 to A0, which have nothing to
// show (and some terminals obey 9B as <ESC>[), in hex (<9B>). Every other character is
// left as it is.
namespace VisibleText {

// Bytes of a line, one character a byte, as the window reads the serial line.
QString ofBytes(const QByteArray &bytes);
// Text that came from a device or a file, before it is printed.
QString of(const QString &text);
// The same for text of several lines: each LF stays, and ends its line.
QString ofLines(const QString &text);

} // namespace VisibleText
