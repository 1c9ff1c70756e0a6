// String helpers: printf-style formatting, numbers, splitting and case.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ox2k/util/a_codepage.h"

// printf-style byte string of exactly the needed length; empty when formatting fails.
std::string string_format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for wide strings (also empty beyond a million characters). Wide strings are passed as %ls;
// %s takes a byte string, which must be ASCII (numbers print in the "C" locale).
std::wstring wstring_format(const wchar_t* format, ...);

std::string string_fromInt(int value);
std::string string_fromUInt(unsigned value);
std::wstring wstring_fromInt(int value);

// Unsigned base-10 conversion with strtoul rules (leading white space, optional sign, digits; 0 when
// none; a minus sign negates modulo 2^32), saturating at 0xFFFFFFFF.
uint32_t string_toInt(const std::string& text);
// The same in base 16 (an optional 0x or 0X prefix).
uint32_t string_hexToInt(const std::string& text);
// The number formed by the decimal digits at the end of the text (saturating at INT_MAX); the default
// when the text is empty or does not end in a digit.
int string_trailingNumber(const std::string& text, int defaultValue);

// The pieces between delimiter characters; any run of delimiters separates, no empty pieces.
std::vector<std::string> string_split(const std::string& text, const std::string& delimiters);
// The same, appending the pieces to list (which is not cleared first).
void string_split(const std::string& text, const std::string& delimiters, std::vector<std::string>& list);

// Copy with each byte lowered by tolower (ASCII letters in the "C" locale).
std::string string_toLower(const std::string& text);
// Copy with each byte raised by toupper (ASCII letters in the "C" locale).
std::string string_toUpper(const std::string& text);
