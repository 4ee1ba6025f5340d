#pragma once

#include "setupfile/setupfileformat.h"

class Form1;

// The settings exactly as the window shows them now, untrimmed and unchecked: what
// "Save file" writes and what the APRS checks judge.
SetupValues shownSettings(const Form1 &form);
