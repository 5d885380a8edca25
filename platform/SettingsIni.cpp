#include "platform/SettingsIni.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <algorithm>
#include <map>
#include <utility>

namespace settings_ini {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsHex(char16_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int HexValue(char16_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int OctValue(char c) { return c >= '0' && c <= '7' ? c - '0' : -1; }

// One logical line of the file: [start, start + length), and where its first
// '=' outside double quotes is (-1: none).
struct Line {
    qsizetype start = 0, length = 0, equals = -1;
};

// Reads the next logical line from pos on. A line ends at CR or LF outside
// double quotes, or at a ';' outside them (what follows is a comment); a
// backslash takes the next character along (so a backslash before the line
// end continues the line); a line that starts with ';' is a comment to the
// end of the physical line. False when no line is left.
bool NextLine(QByteArrayView data, qsizetype& pos, Line& line) {
    const qsizetype size = data.size();
    qsizetype start = pos;
    while (start < size && IsBlank(data[start])) ++start;
    qsizetype i = start;
    qsizetype equals = -1;
    bool quoted = false;
    while (i < size) {
        const char c = data[i];
        if (c == '=') {
            if (!quoted && equals < 0) equals = i;
            ++i;
        } else if (c == '\n' || c == '\r') {
            if (i == start) {
                start = ++i;  // a line end with nothing before it
            } else if (!quoted) {
                break;
            } else {
                ++i;
            }
        } else if (c == '\\') {
            ++i;
            if (i < size) {
                const char escaped = data[i++];
                // CR LF and LF CR after a backslash are one line end.
                if (i < size && ((escaped == '\n' && data[i] == '\r') || (escaped == '\r' && data[i] == '\n'))) ++i;
            }
        } else if (c == '"') {
            quoted = !quoted;
            ++i;
        } else if (c == ';') {
            if (i == start) {
                while (i < size && data[i] != '\n' && data[i] != '\r') ++i;
                while (i < size && IsBlank(data[i])) ++i;
                start = i;
            } else if (!quoted) {
                break;
            } else {
                ++i;
            }
        } else {
            ++i;
        }
    }
    pos = i;
    line = {start, i - start, equals < 0 ? -1 : equals - start};
    return line.length > 0;
}

// A key or section name as the file spells it: '\' stands for '/', "%XX"
// and "%UXXXX" for the character of that hexadecimal code.
QString UnescapedKey(QByteArrayView text) {
    const QString decoded = QString::fromUtf8(text);
    QString out;
    out.reserve(decoded.size());
    const qsizetype size = decoded.size();
    for (qsizetype i = 0; i < size;) {
        const char16_t c = decoded[i].unicode();
        if (c == '\\') {
            out += QLatin1Char('/');
            ++i;
            continue;
        }
        if (c == '%' && i + 1 < size) {
            const qsizetype first = decoded[i + 1] == QLatin1Char('U') ? i + 2 : i + 1;
            const qsizetype digits = first == i + 2 ? 4 : 2;
            if (first + digits <= size) {
                char16_t code = 0;
                bool ok = true;
                for (qsizetype d = 0; d < digits && ok; ++d) {
                    const int v = HexValue(decoded[first + d].unicode());
                    ok = v >= 0;
                    code = static_cast<char16_t>(code * 16 + (ok ? v : 0));
                }
                if (ok) {
                    out += QChar(code);
                    i = first + digits;
                    continue;
                }
            }
        }
        out += QChar(c);
        ++i;
    }
    return out;
}

void EscapeKey(const QString& key, QByteArray& out) {
    static const char hex[] = "0123456789ABCDEF";
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == '/') {
            out += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                   c == '-' || c == '.') {
            out += static_cast<char>(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4) out += hex[(c >> shift) & 15];
        }
    }
}

void ChopBlanks(QString& s, qsizetype keep) {
    qsizetype n = s.size();
    while (n > keep && (s[n - 1] == QLatin1Char(' ') || s[n - 1] == QLatin1Char('\t'))) --n;
    s.truncate(n);
}

// A value's text: escapes undone, quotes removed, blanks around an unquoted
// value dropped. A comma outside quotes makes it a list: true, with the
// items in list; otherwise false, with the text in text.
bool UnescapedValue(QByteArrayView v, QString& text, QStringList& list) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const qsizetype size = v.size();
    qsizetype i = 0;
    bool isList = false, inQuotes = false, wasQuoted = false;
    const auto skipBlanks = [&] {
        while (i < size && (v[i] == ' ' || v[i] == '\t')) ++i;
    };
    skipBlanks();
    qsizetype keep = text.size();  // blanks before here came from escapes or quotes: kept
    bool ended = false;             // the text ended inside an escape
    while (i < size && !ended) {
        const char c = v[i];
        if (c == '\\') {
            if (++i >= size) {
                ended = true;
                break;
            }
            const char e = v[i++];
            static const char named[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
                                            {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            bool done = false;
            for (const auto& n : named)
                if (e == n[0]) {
                    text += QLatin1Char(n[1]);
                    done = true;
                    break;
                }
            if (!done && e == 'x') {
                if (i >= size) {
                    ended = true;
                    break;
                }
                if (IsHex(static_cast<unsigned char>(v[i]))) {
                    char16_t code = 0;
                    while (i < size && IsHex(static_cast<unsigned char>(v[i])))
                        code = static_cast<char16_t>((code << 4) + HexValue(static_cast<unsigned char>(v[i++])));
                    text += QChar(code);
                }
            } else if (!done && OctValue(e) >= 0) {
                char16_t code = static_cast<char16_t>(OctValue(e));
                while (i < size && OctValue(v[i]) >= 0) code = static_cast<char16_t>((code << 3) + OctValue(v[i++]));
                text += QChar(code);
            } else if (!done && (e == '\n' || e == '\r')) {
                // A continued line: CR LF or LF CR count as one line end.
                if (i < size && (v[i] == '\n' || v[i] == '\r') && v[i] != e) ++i;
            }
            // Any other escaped character is dropped.
            keep = text.size();
        } else if (c == '"') {
            ++i;
            wasQuoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                keep = text.size();
            }
        } else if (c == ',' && !inQuotes) {
            if (!wasQuoted) ChopBlanks(text, keep);
            if (!isList) {
                isList = true;
                list.clear();
            }
            list.append(text);
            text.clear();
            wasQuoted = false;
            ++i;
            skipBlanks();
            keep = 0;
        } else {
            qsizetype j = i + 1;
            while (j < size && v[j] != '\\' && v[j] != '"' && v[j] != ',') ++j;
            text += utf8(v.sliced(i, j - i));
            i = j;
        }
    }
    if (!ended && !wasQuoted) ChopBlanks(text, keep);
    if (isList) list.append(text);
    return isList;
}

// The number of space-separated arguments of an "@Name(...)" form.
qsizetype ArgumentCount(const QString& s, qsizetype open) {
    return s.mid(open + 1, s.size() - open - 2).count(QLatin1Char(' ')) + 1;
}

// A value's text as its type: bytes, an '@'-escaped text, a form of another
// type (invalid here), or the text.
QVariant TypedValue(const QString& s) {
    if (!s.startsWith(QLatin1Char('@'))) return s;
    if (s.endsWith(QLatin1Char(')'))) {
        if (s.startsWith(QLatin1String("@ByteArray("))) return s.mid(11, s.size() - 12).toLatin1();
        if (s.startsWith(QLatin1String("@Variant(")) || s.startsWith(QLatin1String("@DateTime(")) ||
            s == QLatin1String("@Invalid()"))
            return QVariant();
        if ((s.startsWith(QLatin1String("@Rect(")) && ArgumentCount(s, 5) == 4) ||
            (s.startsWith(QLatin1String("@Size(")) && ArgumentCount(s, 5) == 2) ||
            (s.startsWith(QLatin1String("@Point(")) && ArgumentCount(s, 6) == 2))
            return QVariant();
    }
    if (s.startsWith(QLatin1String("@@"))) return s.mid(1);
    return s;
}

QVariant ListValue(const QStringList& items) {
    const bool typed = std::any_of(items.begin(), items.end(), [](const QString& s) {
        return s.startsWith(QLatin1Char('@')) && !s.startsWith(QLatin1String("@@"));
    });
    if (typed) {
        QVariantList out;
        for (const QString& s : items) out.append(TypedValue(s));
        return out;
    }
    QStringList out = items;
    for (QString& s : out)
        if (s.startsWith(QLatin1String("@@"))) s.remove(0, 1);
    return out;
}

void EscapeText(const QString& s, QByteArray& out) {
    const bool utf8 = !(s.startsWith(QLatin1String("@ByteArray(")) || s.startsWith(QLatin1String("@Variant(")) ||
                        s.startsWith(QLatin1String("@DateTime(")));
    const qsizetype begin = out.size();
    bool quote = false;
    // After a \x or \0 escape a hexadecimal digit would be read as part of
    // it, so it is escaped too.
    bool escapeHexDigit = false;
    QStringEncoder encoder(QStringEncoder::Utf8);
    for (const QChar qc : s) {
        const char16_t c = qc.unicode();
        if (c == ';' || c == ',' || c == '=') quote = true;
        if (escapeHexDigit && IsHex(c)) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeHexDigit = false;
        switch (c) {
        case 0: out += "\\0"; escapeHexDigit = true; break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"':
        case '\\':
            out += '\\';
            out += static_cast<char>(c);
            break;
        default:
            if (c <= 0x1F || (c >= 0x7F && !utf8)) {
                out += "\\x" + QByteArray::number(c, 16);
                escapeHexDigit = true;
            } else if (utf8) {
                out += encoder(QStringView(&qc, 1));
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    if (quote || (out.size() > begin && (out[begin] == ' ' || out.back() == ' '))) {
        out.insert(begin, '"');
        out += '"';
    }
}

QString SectionOf(const QString& key) {
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : key.left(slash);
}

// A value the store writes as the file holds it: bytes, or a text (a
// number as its text). Values of other forms come only from the file and
// keep its text.
QByteArray ValueText(const QVariant& value) {
    QByteArray out;
    if (value.typeId() == QMetaType::QByteArray) {
        EscapeText(QLatin1String("@ByteArray(") + QString::fromLatin1(value.toByteArray()) + QLatin1Char(')'), out);
    } else {
        const QString text = value.toString();
        EscapeText(text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text, out);
    }
    return out;
}

}  // namespace

bool Parse(QByteArrayView data, std::vector<Entry>& out) {
    out.clear();
    if (data.startsWith("\xEF\xBB\xBF")) data = data.sliced(3);
    QHash<QString, std::size_t> where;
    QString section;  // with its trailing '/', empty for [General]
    bool ok = true;
    qsizetype pos = 0;
    std::size_t position = 0;
    Line line;
    while (NextLine(data, pos, line)) {
        const QByteArrayView text = data.sliced(line.start, line.length);
        ++position;
        if (text.startsWith('[')) {
            qsizetype close = text.indexOf(']');
            if (close < 0) {
                ok = false;
                close = text.size();
            }
            const QByteArrayView name = text.sliced(1, close - 1).trimmed();
            if (name.compare("general", Qt::CaseInsensitive) == 0) {
                section.clear();
            } else {
                section = name.compare("%general", Qt::CaseInsensitive) == 0
                              ? QString::fromLatin1(name.sliced(1).data(), name.size() - 1)
                              : UnescapedKey(name);
                section += QLatin1Char('/');
            }
            continue;
        }
        if (line.equals < 0) {
            ok = false;
            continue;
        }
        const QString key = section + UnescapedKey(text.first(line.equals).trimmed());
        const QByteArrayView valueText = text.sliced(line.equals + 1);
        QString single;
        QStringList items;
        const QVariant value =
            UnescapedValue(valueText, single, items) ? ListValue(items) : TypedValue(single);
        const auto found = where.constFind(key);
        if (found != where.constEnd()) {
            Entry& e = out[*found];
            e.value = value;
            e.text = valueText.toByteArray();
            continue;
        }
        where.insert(key, out.size());
        out.push_back({key, value, valueText.toByteArray(), true, position});
    }
    return ok;
}

QByteArray Write(const std::vector<Entry>& entries) {
    // Each section's keys in their order: the file's first, then new ones by name.
    struct Section {
        std::size_t first = static_cast<std::size_t>(-1);
        std::vector<const Entry*> keys;
    };
    std::map<QString, Section> sections;
    for (const Entry& e : entries) {
        Section& s = sections[SectionOf(e.key)];
        s.first = std::min(s.first, e.position);
        s.keys.push_back(&e);
    }
    std::vector<std::pair<QString, Section*>> order;
    for (auto& [name, s] : sections) order.emplace_back(name, &s);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.second->first < b.second->first; });
    QByteArray out;
    for (std::size_t n = 0; n < order.size(); ++n) {
        const QString& name = order[n].first;
        std::vector<const Entry*>& keys = order[n].second->keys;
        std::stable_sort(keys.begin(), keys.end(), [](const Entry* a, const Entry* b) {
            if (a->position != b->position) return a->position < b->position;
            return a->key < b->key;
        });
        QByteArray header;
        EscapeKey(name, header);
        if (header.isEmpty())
            header = "[General]";
        else if (header.compare("general", Qt::CaseInsensitive) == 0)
            header = "[%General]";
        else
            header = '[' + header + ']';
        if (n > 0) out += '\n';
        out += header + '\n';
        const qsizetype skip = name.isEmpty() ? 0 : name.size() + 1;
        for (const Entry* e : keys) {
            EscapeKey(e->key.mid(skip), out);
            out += '=';
            out += e->fromFile ? e->text : ValueText(e->value);
            out += '\n';
        }
    }
    return out;
}

}  // namespace settings_ini
