#pragma once

#include "app/settingstable.h"
#include "app/setupvalues.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The text of a setup file: a header, an empty line and one configuration line per
// setting, in the form the device sends on a read, so that loading can hand each line
// to the line dispatcher.
namespace SetupFileFormat {

// The 21 lines without their line ends. Values go in as displayed, untrimmed; only
// the callsign is filled with spaces to six characters, the Tx time with leading zeros
// to four, and the list settings are turned into their codes. Longer values are never
// cut.
QStringList lines(const SetupValues &values);

// The settings field of each of those lines, in their order: nullptr for the header and
// the empty line. SettingsTable::caption() gives the field's label in the window.
QList<const SettingsTable::SettingsField *> lineFields();

// File bytes: UTF-8 without a byte-order mark, every line followed by CR LF.
QByteArray encode(const QStringList &lines);

// The lines of a file's bytes: CR LF or a lone CR ends a line, a lone LF stays part of
// the line, and a last line without an end counts too. Bytes that are not valid UTF-8
// are read as Latin-1, one character per byte.
QStringList decode(const QByteArray &content);

// The key ("PASS:") of the first setting whose line none of a file's lines begins with,
// or empty when every setting has its line: a file that "Load file" would apply only in
// part.
QString firstMissingKey(const QStringList &fileLines);

} // namespace SetupFileFormat
