#include "core/gui/GuiText.h"

#include "platform/Archive.h"  // AnsiToWide, WideToAnsi

QString ToWidgetText(const std::string& text) {
    const std::u16string wide = AnsiToWide(text);
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

std::string FromWidgetText(const QString& text) { return WideToAnsi(text.toStdU16String()); }
