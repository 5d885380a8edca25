#include "core/gui/GuiText.h"

#include "platform/Archive.h"  // WideToAnsi

QString ToWidgetText(const std::string& text) {
    // Windows-1252 bytes 0x80..0x9F; every other byte is its Latin-1 character.
    static constexpr char16_t kHigh[32] = {
        0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
        0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    for (unsigned char ch : text) out.append(QChar(ch >= 0x80 && ch < 0xA0 ? kHigh[ch - 0x80] : char16_t(ch)));
    return out;
}

std::string FromWidgetText(const QString& text) { return WideToAnsi(text.toStdU16String()); }
