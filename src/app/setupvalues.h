#pragma once

#include <QString>

#include <array>

// The settings a setup file holds, as the window displays them.
struct SetupValues
{
    QString callsign;
    QString ssid;
    QString passcode;
    QString addressMode;
    std::array<QString, 16> addressOctets; // four each of address, mask, gateway, name server
    QString position;
    QString comment;
    QString server;
    QString txTime;
    QString filter;
    QString backlight;
    QString frequency;
    QString unit;
    int digi = 0; // the check box value: 0 clear, 1 ticked, 2 grey
    QString txVol;
    QString path;
    QString alias;
};
