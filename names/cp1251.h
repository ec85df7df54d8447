#pragma once

namespace plitvane {

/// The Unicode character that a Windows-1251 byte stands for. The one byte that the code page
/// leaves unassigned (0x98) reads as U+FFFD, the replacement character.
char32_t cp1251ToUnicode(unsigned char byte);

}  // namespace plitvane
