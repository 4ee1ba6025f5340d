#pragma once

#include "aprs/stationsetup.h"
#include "cli/commandline.h"

#include <optional>

// setup: the set-up assistant's answers from the command line. Nothing when an option's
// value cannot be used; a message has said why.
std::optional<Aprs::StationAnswers> setupAnswers(const CliRequest &request);

// One line for standard error on what the answers make: "BG7ZDQ-10, Internet gateway,
// two-way, at !3954.25NI11624.44E&, 144.6400 MHz, asia.aprs2.net".
QString setupDescription(const Aprs::StationSetup &setup, const Aprs::StationAnswers &answers);
