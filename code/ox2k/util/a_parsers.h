// Number and value parsers for data files. They read in the "C" locale whatever the process locale is.
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "ox2k/util/a_rect.h"

// atoi: leading white space, an optional sign, decimal digits; 0 when there are none. Values beyond
// 32 bits are clamped.
int32_t a_atoi(const char* text);
// strtoul in base 10 with a 32-bit result: a minus sign negates modulo 2^32, a magnitude beyond 32 bits
// gives 0xFFFFFFFF.
uint32_t a_strtoul(const char* text);
// One "%f" field at p: false (p unchanged) when no number starts there, else the value and p moved
// past it.
bool a_scanFloat(const char*& p, float& out);
// atof: the longest leading floating-point number (0 when there is none).
double a_atof(const char* text);

// sscanf-style fields for data files: each skips white space, reads one field, moves p past it and gives
// true; false, with p and out unchanged, when the field cannot be read (a scan stops at the first such
// field, as sscanf does).
// "%d": decimal, clamped to 32 bits.
bool scan_int(const char*& p, int32_t& out);
// "%x": hexadecimal with an optional sign and 0x prefix, saturated at 32 bits (a minus negates modulo 2^32).
bool scan_hex(const char*& p, uint32_t& out);
// "%f".
bool scan_float(const char*& p, float& out);

// Two 32-bit ints scanned as "%li %li"; values that cannot be read keep those of initial.
std::pair<int32_t, int32_t> string_toIntPair(const std::string& text, std::pair<int32_t, int32_t> initial = {});
// A rectangle scanned as "%hi %hi %hu %hu" (x, y, width, height); fields that cannot be read keep those
// of initial.
aRect string_toRect(const std::string& text, aRect initial = aRect());
// Two floats scanned as "%f %f"; values that cannot be read keep those of initial.
std::pair<float, float> string_toVector2(const std::string& text, std::pair<float, float> initial = {});
