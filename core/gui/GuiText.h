#pragma once
// The program's texts are 8-bit Windows-1252; widgets take QStrings. These two
// convert at the widget edge.
#include <QString>

#include <string>

QString ToWidgetText(const std::string& text);
// Characters without an 8-bit form become '?'.
std::string FromWidgetText(const QString& text);
