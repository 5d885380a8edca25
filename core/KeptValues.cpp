#include "core/KeptValues.h"

#include <cstdio>

std::string ExactForm(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

std::string ExactForm(float value) {
    char text[48];
    std::snprintf(text, sizeof text, "%af", static_cast<double>(value));
    return text;
}
