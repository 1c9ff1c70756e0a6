// Conversions between byte strings, wide strings, UTF-8 and the Windows-1251 code page.
#pragma once
#include <cstddef>
#include <string>

// Code pages understood by string_toWide and string_fromWide. The ANSI code page of the engine is
// Windows-1251.
constexpr unsigned CP_ACP = 0;
constexpr unsigned CP_THREAD_ACP = 3;
constexpr unsigned CP_WINDOWS1251 = 1251;
constexpr unsigned CP_UTF7 = 65000;
constexpr unsigned CP_UTF8 = 65001;
// string_toWide flag: fail (empty result) on bytes the code page cannot decode.
constexpr unsigned MB_ERR_INVALID_CHARS = 0x08;
// string_fromWide flag (UTF-8 only): fail (empty result) on characters that cannot be encoded.
constexpr unsigned WC_ERR_INVALID_CHARS = 0x80;

// Byte string to wide string in the given code page. Windows-1251 (CP_ACP, CP_THREAD_ACP, 1251) maps
// its undefined byte to U+FFFD; UTF-8 maps each malformed sequence to U+FFFD and decodes characters
// above U+FFFF to single wide characters. With MB_ERR_INVALID_CHARS such input gives an empty string.
// Any other code page gives an empty string.
std::wstring string_toWide(const std::string& text, unsigned codePage = CP_ACP, unsigned flags = 0);
// Wide string to byte string in the given code page. Windows-1251 writes "?" (its default character)
// for characters it cannot hold. UTF-8 joins surrogate pairs and writes U+FFFD for lone surrogates and
// values above U+10FFFF (with WC_ERR_INVALID_CHARS those give an empty string). Any other code page gives
// an empty string.
std::string string_fromWide(const std::wstring& text, unsigned codePage = CP_ACP, unsigned flags = 0);

// Decodes UTF-8 sequences of one to three bytes (16-bit results). Decoding stops, keeping what was
// decoded, at the end of the data or where a needed continuation byte is missing. Never reads past
// data + length.
std::wstring string_decodeUtf8(const char* data, size_t length);
std::wstring string_utf8ToWide(const std::string& text);

// Windows-1251 bytes to wide characters: bytes below 0x80 unchanged, the others through the code page
// table; the undefined byte 0x98 gives U+FFFD.
std::wstring string_cp1251ToWide(const std::string& text);
// Wide characters to Windows-1251: characters below 0x80 unchanged, any other the byte whose character
// it is, or "?" when the code page has none.
std::string string_wideToCp1251(const std::wstring& text);
