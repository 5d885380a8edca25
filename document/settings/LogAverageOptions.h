#pragma once
// The text form of the tree/log average options: 28 decimal numbers, each
// followed by one blank, in the order of the setup dialog's positions, kept
// as "LogAverageOptions" (English units) or "LogAverageOptionsMetric".
#include "document/model/MainFrameLink.h"

#include <string>

constexpr int kLogAverageOptionCount = 28;

const char* LogAverageOptionsValueName(bool metric);
const char* DefaultLogAverageOptionsText(bool metric);

// The option at a text position (0 to 27).
std::uint8_t& LogAverageOptionAt(LogAverageOptionSet& set, int position);

// Reads every position: a missing or non-numeric number gives 0, a number
// keeps its low eight bits. In English units a class width index of 2 gives
// 0 and one of 3 or more gives 1 (English classes are one or two wide).
LogAverageOptionSet ParseLogAverageOptions(const std::string& text, bool metric);
// The 28 numbers, each followed by a blank.
std::string FormatLogAverageOptions(const LogAverageOptionSet& set);
