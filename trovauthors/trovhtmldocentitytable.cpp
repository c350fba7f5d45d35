// Written by tools/trovauthorsentities.py: do not edit by hand.
#include "trovauthors/trovhtmldocentitytable.h"

const trovEntityRow trovEntityRows[] = {
    {0x200B, ""}, {0x03BC, "&mu;"}, {0x01CD, "&acaron;"}, {0x2206, "&Delta;"}, {0x201A, "'"}, {0x203A, "'"},
    {0x2039, "'"}, {0x2018, "'"}, {0x2019, "'"}, {0x0192, "f"}, {0x201C, "\""}, {0x201D, "\""},
    {0x201E, "\""}, {0x2026, "&hellip;"}, {0x02C6, "^"}, {0x02DC, "&sim;"}, {0x0152, "OE"}, {0x0153, "oe"},
    {0x20AC, "&euro;"}, {0x21D4, "&hArr;"}, {0x025B, "&epsiv;"}, {0x0387, "&squf;"}, {0x00BA, "&deg;"},
    {0x012D, "&breve;i"}, {0x2011, "-"}, {0x00B4, "'"}, {0x02DA, "&deg;"}, {0x20D2, "&macr;"}, {0x2010, "-"},
    {0x01A9, "&Sigma;"}, {0x01FA, "&Aring;'"}, {0x2502, "|"}, {0x2500, "&ndash;"}, {0x0399, "&Iota;"},
    {0x0441, "c"}, {0x0435, "e"}, {0x2219, "&bull;"}, {0x00B2, "<sup>2</sup>"}, {0x00B9, "<sup>1</sup>"},
    {0x00B3, "<sup>3</sup>"}, {0xFF65, "&middot;"}, {0x01CE, nullptr},
};

const int trovEntityRowCount = 42;
