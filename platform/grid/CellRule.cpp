#include "platform/grid/CellRule.h"

#include "platform/NumericLocale.h"
#include "platform/TextEncoding.h"
#include "platform/grid/SpreadGridModel.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <string>

namespace qvgrid {

namespace {

const char* kDateFormat = "MM/dd/yyyy";
const char* kTimeFormat = "HH:mm:ss";

// A limit as the user reads it: no trailing zeros, no trailing point.
std::string LimitText(double v, int decimals) {
    std::string s = FormatNumber(v, decimals);
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

int Decimals(const SS_CELLTYPE& ct) { return std::clamp<int>(ct.NumDecimals, 0, 15); }

// Digits before the point of the widest number the range holds.
int WholeDigits(const SS_CELLTYPE& ct) {
    const double widest = std::floor(std::max(std::fabs(ct.NumMin), std::fabs(ct.NumMax)));
    return static_cast<int>(FormatNumber(widest, 0).size());
}

std::string NumberRule(const SS_CELLTYPE& ct) {
    const int d = Decimals(ct);
    std::string rule = d == 0 ? "a whole number" : "a number";
    rule += " from " + LimitText(ct.NumMin, d) + " to " + LimitText(ct.NumMax, d);
    if (d > 0) rule += " with at most " + std::to_string(d) + (d == 1 ? " decimal" : " decimals");
    return rule;
}

std::string Characters(int n) { return std::to_string(n) + (n == 1 ? " character" : " characters"); }

std::string EditRule(const SS_CELLTYPE& ct) {
    std::string rule = ct.EditLength > 0 ? "at most " + Characters(ct.EditLength) : "text";
    switch (ct.LeadWord) {
    case SS_CHRSET_ALPHA: return rule + " (letters and blanks)";
    case SS_CHRSET_NUMERIC: return rule + " (digits, signs and decimal points)";
    case SS_CHRSET_ALPHANUM: return rule + " (letters, digits and blanks)";
    default: return rule;
    }
}

bool InCharSet(QChar ch, int charSet) {
    const char16_t u = ch.unicode();
    const bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    const bool digit = u >= '0' && u <= '9';
    switch (charSet) {
    case SS_CHRSET_ALPHA: return letter || u == ' ';
    case SS_CHRSET_NUMERIC: return digit || u == '-' || u == '+' || u == '.';
    case SS_CHRSET_ALPHANUM: return letter || digit || u == ' ';
    default: return true;
    }
}

// Every character has a place in the program's 8-bit texts.
bool Holdable(const QString& text) {
    char byte = 0;
    for (QChar ch : text)
        if (!Windows1252ByteOf(ch.unicode(), byte)) return false;
    return true;
}

CellCheck Check(CellCheck::Take take, std::string rule) { return CellCheck{take, std::move(rule)}; }

CellCheck CheckNumber(const SS_CELLTYPE& ct, const QString& typed) {
    const std::string rule = NumberRule(ct);
    // Blanks around a number are no part of it (the grid reads it without).
    const QString text = typed.trimmed();
    if (text.isEmpty()) return Check(CellCheck::Taken, rule);
    const int decimals = Decimals(ct);
    qsizetype i = 0;
    if (text[0] == u'-') {
        if (ct.NumMin >= 0.0) return Check(CellCheck::Refused, rule);
        i = 1;
    }
    std::string whole, fraction, number;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u >= '0' && u <= '9') {
            (point ? fraction : whole) += static_cast<char>(u);
        } else if (u == '.' && !point && decimals > 0) {
            point = true;
        } else {
            return Check(CellCheck::Refused, rule);
        }
    }
    if (static_cast<int>(fraction.size()) > decimals) return Check(CellCheck::Refused, rule);
    // Leading zeros count for nothing.
    const std::size_t first = whole.find_first_not_of('0');
    const std::size_t significant = first == std::string::npos ? 0 : whole.size() - first;
    if (static_cast<int>(significant) > WholeDigits(ct)) return Check(CellCheck::Refused, rule);
    if (whole.empty() && fraction.empty()) return Check(CellCheck::Unfinished, rule);
    number = (text[0] == u'-' ? "-" : "") + (whole.empty() ? std::string("0") : whole) + "." + fraction + "0";
    const double v = StrtodC(number.c_str(), nullptr);
    if (v < ct.NumMin || v > ct.NumMax) return Check(CellCheck::Unfinished, rule);
    return Check(CellCheck::Taken, rule);
}

CellCheck CheckText(const QString& text, int length, int charSet, const std::string& rule) {
    if (!Holdable(text)) return Check(CellCheck::Refused, "only characters of the Windows-1252 set");
    for (QChar ch : text)
        if (!InCharSet(ch, charSet)) return Check(CellCheck::Refused, rule);
    if (length > 0 && text.size() > length) return Check(CellCheck::Refused, rule);
    return Check(CellCheck::Taken, rule);
}

}  // namespace

std::string CellRuleText(const SS_CELLTYPE& ct) {
    switch (ct.Type) {
    case SS_TYPE_NUMBER: return NumberRule(ct);
    case SS_TYPE_EDIT: return EditRule(ct);
    case SS_TYPE_COMBOBOX:
        if (ct.Style & SSS_COMBO_EDITABLE) return ct.MaxLength > 0 ? "at most " + Characters(ct.MaxLength) : "text";
        return "one of the items of its list";
    case SS_TYPE_CHECKBOX: return "1 (checked), 0 or nothing";
    case SS_TYPE_DATE: return "a date as MM/DD/YYYY";
    case SS_TYPE_TIME: return "a time as HH:MM:SS";
    default: return "nothing typed";
    }
}

CellCheck CheckCellText(const SS_CELLTYPE& ct, const QString& text) {
    const std::string rule = CellRuleText(ct);
    switch (ct.Type) {
    case SS_TYPE_NUMBER: return CheckNumber(ct, text);
    case SS_TYPE_EDIT: return CheckText(text, ct.EditLength, ct.LeadWord, rule);
    case SS_TYPE_COMBOBOX: {
        if (ct.Style & SSS_COMBO_EDITABLE) return CheckText(text, ct.MaxLength, SS_CHRSET_ANY, rule);
        if (text.isEmpty()) return Check(CellCheck::Taken, rule);
        for (const std::string& item : SplitList(ct.Text))
            if (ToQString(item) == text) return Check(CellCheck::Taken, rule);
        return Check(CellCheck::Refused, rule);
    }
    case SS_TYPE_CHECKBOX:
        return Check(text.isEmpty() || text == u"0" || text == u"1" ? CellCheck::Taken : CellCheck::Refused, rule);
    case SS_TYPE_DATE:
        return Check(text.isEmpty() || QDate::fromString(text, QString::fromLatin1(kDateFormat)).isValid()
                         ? CellCheck::Taken : CellCheck::Refused,
                     rule);
    case SS_TYPE_TIME:
        return Check(text.isEmpty() || QTime::fromString(text, QString::fromLatin1(kTimeFormat)).isValid()
                         ? CellCheck::Taken : CellCheck::Refused,
                     rule);
    default: return Check(CellCheck::Refused, rule);
    }
}

std::string RefusalMessage(const std::string& caption, int row, const QString& text, const CellCheck& check) {
    std::string name = caption;
    std::replace(name.begin(), name.end(), '\n', ' ');
    std::string message = name.empty() ? std::string("This cell") : "Column " + name;
    if (row > 0) message += ", row " + std::to_string(row) + ",";
    message += " takes " + check.rule;
    // The message is 8-bit text too: a letter it cannot hold shows as '?'.
    const QString shown = text.size() > 64 ? text.left(61) + QStringLiteral("...") : text;
    if (!shown.isEmpty()) message += ": \"" + FromQString(shown) + "\" is refused.";
    else message += ".";
    return message;
}

}  // namespace qvgrid
