#pragma once

#include <QString>

// Formats a value with one of the program's fixed patterns ("00.0", "0.00", "#0.00", "00.000",
// "##.000"): the zeros before the point give the least number of integer digits, the places after
// it the exact number of decimals. The value is rounded to those decimals with an exact half away
// from zero, and written with the locale's decimal separator. A value that rounds to zero is
// written without a minus sign.
QString formatFloat(const char *pattern, double value);

// The decimal separator of the user's locale, which every number the program writes carries.
QChar decimalSeparator();
