#pragma once
// The program keeps its texts as 8-bit Windows-1252; files for other
// programs that declare UTF-8 (the XML cruise file) take them converted here.
#include <string>
#include <string_view>

// The Windows-1252 text as UTF-8. The five byte values that Windows-1252
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control
// characters of the same number, as the Windows conversion gives them. With
// xmlSafe the characters that XML 1.0 forbids in a document (the control
// characters below blank other than tab, line feed and carriage return) are
// dropped, so the result is always a legal XML character run.
std::string Windows1252ToUtf8(std::string_view text, bool xmlSafe = false);
