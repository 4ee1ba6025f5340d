#include "diagnostics/usbserialchips.h"

#include <QCoreApplication>
#include <QList>

namespace {

enum Family
{
    Ftdi,
    Cp210x,
    Ch34x,
    Pl2303,
    CdcAcm
};

// One row per family: what it is called and what drives it. The Windows driver is named
// in the port check's advice, in the window's language.
const struct
{
    const char *family;
    const char *linuxModule;
    const char *windowsDriver;
} familyTable[] = {
    {"FTDI", "ftdi_sio", QT_TRANSLATE_NOOP("PortCheck", "the FTDI VCP driver (from FTDI)")},
    {"Silicon Labs CP210x", "cp210x",
     QT_TRANSLATE_NOOP("PortCheck", "the CP210x VCP driver (from Silicon Labs)")},
    {"WCH CH340/CH341", "ch341", QT_TRANSLATE_NOOP("PortCheck", "the CH341SER driver (from WCH)")},
    {"Prolific PL2303", "pl2303",
     QT_TRANSLATE_NOOP("PortCheck", "the PL2303 driver (from Prolific)")},
    {"USB CDC ACM", "cdc_acm",
     QT_TRANSLATE_NOOP("PortCheck", "none: Windows 10 and later bring their own (usbser)")},
};

const int anyProduct = -1;

// The ids of the chips: a vendor whose every product is a serial chip matches as a whole.
const struct
{
    quint16 vendorId;
    int productId;
    Family family;
} idTable[] = {
    {0x0403, anyProduct, Ftdi}, // FT232R, FT2232, FT232H, FT-X, ...
    {0x10c4, 0xea60, Cp210x},   // CP2102, CP2103, CP2104, CP2109
    {0x10c4, 0xea61, Cp210x},   {0x10c4, 0xea63, Cp210x}, {0x10c4, 0xea70, Cp210x}, // CP2105
    {0x10c4, 0xea71, Cp210x},                                                       // CP2108
    {0x10c4, 0xea7a, Cp210x},   {0x10c4, 0xea7b, Cp210x}, {0x1a86, 0x7523, Ch34x},  // CH340
    {0x1a86, 0x7522, Ch34x},    {0x1a86, 0x5523, Ch34x},  // CH341 in serial mode
    {0x4348, 0x5523, Ch34x},    {0x067b, 0x2303, Pl2303}, // PL2303, then the G series
    {0x067b, 0x23a3, Pl2303},   {0x067b, 0x23b3, Pl2303}, {0x067b, 0x23c3, Pl2303},
    {0x067b, 0x23d3, Pl2303},   {0x067b, 0x23e3, Pl2303}, {0x067b, 0x23f3, Pl2303},
};

UsbSerialChip chip(Family family)
{
    const auto &row = familyTable[family];
    return {QString::fromLatin1(row.family), QString::fromLatin1(row.linuxModule),
            QCoreApplication::translate("PortCheck", row.windowsDriver)};
}

} // namespace

namespace UsbSerialChips {

std::optional<UsbSerialChip> find(quint16 vendorId, quint16 productId)
{
    for (const auto &row : idTable) {
        if (row.vendorId == vendorId && (row.productId == anyProduct || row.productId == productId))
            return chip(row.family);
    }
    return std::nullopt;
}

UsbSerialChip cdcAcm()
{
    return chip(CdcAcm);
}

bool isCdcAcmInterface(int interfaceClass, int interfaceSubClass)
{
    // Communications class, abstract control model.
    return interfaceClass == 0x02 && interfaceSubClass == 0x02;
}

QList<UsbSerialChip> families()
{
    QList<UsbSerialChip> all;
    for (int family = Ftdi; family <= CdcAcm; ++family)
        all << chip(Family(family));
    return all;
}

} // namespace UsbSerialChips
