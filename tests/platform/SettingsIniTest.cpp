// The settings file's text against Qt's QSettings, whose INI form it keeps:
// what QSettings writes reads back here as QSettings reads it, and what is
// written here reads back in QSettings as it was given. Each QSettings
// opens a file of a new name, so its process-wide cache never answers.
#include "platform/SettingsIni.h"
#include "platform/SettingsStore.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QRect>
#include <QSettings>
#include <QStringList>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file of a name no QSettings has opened yet in this process.
fs::path FreshIniPath() {
    static int count = 0;
    static const fs::path folder = qvtest::MakeTempDir("ini");
    return folder / ("settings" + std::to_string(++count) + ".ini");
}

fs::path FreshIniFile(const std::string& bytes) {
    const fs::path path = FreshIniPath();
    qvtest::WriteFileBytes(path, bytes);
    return path;
}

QString Path(const fs::path& p) { return QString::fromStdString(p.string()); }

// A value as the store reads it: bytes, text, a list, or another form (an
// invalid value, a rectangle, ...), which the store does not read.
std::string Show(const QVariant& v) {
    if (v.typeId() == QMetaType::QByteArray) return "bytes:" + v.toByteArray().toHex().toStdString();
    if (v.typeId() == QMetaType::QStringList) return "list:" + v.toStringList().join(QLatin1Char('|')).toStdString();
    if (v.typeId() == QMetaType::QVariantList) return "list:" + v.toStringList().join(QLatin1Char('|')).toStdString();
    if (v.typeId() == QMetaType::QString) return "text:" + v.toString().toStdString();
    return "other";
}

// The entries as QSettings reads the same bytes, by key.
std::map<QString, std::string> AsQSettingsReadsIt(const std::string& bytes) {
    QSettings s(Path(FreshIniFile(bytes)), QSettings::IniFormat);
    std::map<QString, std::string> out;
    for (const QString& k : s.allKeys()) out[k] = Show(s.value(k));
    return out;
}

std::map<QString, std::string> AsParsed(const std::string& bytes) {
    std::vector<settings_ini::Entry> entries;
    settings_ini::Parse(QByteArray::fromStdString(bytes), entries);
    std::map<QString, std::string> out;
    for (const auto& e : entries) out[e.key] = Show(e.value);
    return out;
}

// Each store test starts from an empty user file.
class SettingsIniStore : public ::testing::Test {
protected:
    void SetUp() override {
        std::error_code ec;
        fs::remove(store.FilePath(), ec);
    }
    CSettingsStore store{SettingsScope::User};
};

// Hand-made and damaged texts read as QSettings reads them.
TEST(SettingsIni, ReadsEveryFormAsQSettingsDoes) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"sections, General and %General", "[General]\ntop=1\n[%General]\nk=2\n[general]\nlow=3\n[A%20b]\nc\\d=4\n"},
        {"escaped key characters", "[p]\n%41%U00e9%2F%25\\x=1\n%zz=2\n%4=3\nend%=4\n"},
        {"quotes, blanks, escapes",
         "[p]\na=  spaced  \nb=\"  quoted  \"\nc=x\\ty\\n\\\"z\\\\\nd=\\x41\\101\\q!\ne=tail \\\n"},
        {"comments and semicolons", "; lead\n[p]\n;a=1\nb=2 ; note\nc=\"3;4\"\n  ; indented\nd=5\n"},
        {"line continuations and line ends", "[p]\r\na=one\\\r\ntwo\r\nb=\"x\ny\"\rc=3\n\nd=4"},
        {"lists and at-forms",
         "[p]\nl=a, b ,c\nq=\"a,b\"\nm=@@x, y\nn=@Invalid()\no=@@lit\nr=@Rect(1 2 3 4)\ns=@Rect(1 2)\n"
         "t=@ByteArray(a\\0\\xff)\nu=@Size(1 2)\n"},
        {"UTF-8 and Latin-1 bytes", "[p]\na=\xC3\xA9t\xC3\xA9\nb=\xE9\n\xC3\xA9=c\n"},
        {"a key given twice, a section given twice", "[p]\na=1\nb=2\n[q]\nz=0\n[p]\na=3\n"},
        {"damaged lines", "[p\na=1\nnoequals\nb\"=\"2\n\"q=1\"=3\n[q]x\ny=4\n"},
        {"byte order mark", "\xEF\xBB\xBF[p]\na=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AsParsed(c.bytes), AsQSettingsReadsIt(c.bytes));
    }
}

// Values as the store writes them read back in QSettings as they were given,
// under names with every character the file's keys escape.
TEST_F(SettingsIniStore, WhatTheStoreWritesQSettingsReadsAlike) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
    const std::vector<unsigned char> bytes(everyByte.begin(), everyByte.end());
    const struct {
        std::string section, name, text;
    } texts[] = {
        {"Options", "Plain", "abc"},
        {"Options", "Specials", "  a=b; \"c\" \\ \xE9\xFF #x ,\t"},
        {"Options", "Controls", std::string("\x01\x02\x1F\x7F" "0\x00" "5", 7)},
        {"Options", "At", "@ByteArray(x)"},
        {"Options", "Lead blank", " x"},
        {"Odd/Section\\Name", "%name@/\\", "v"},
        {"General", "x", "general section"},
        {"\xE9t\xE9", "\xFC", "\xDF"},
    };
    for (const auto& t : texts) ASSERT_TRUE(store.WriteString(t.section, t.name, t.text));
    ASSERT_TRUE(store.WriteBinary("Options", "Every byte", bytes));
    ASSERT_TRUE(store.WriteInt("Options", "Number", -17));

    const fs::path copy = FreshIniPath();
    fs::copy_file(store.FilePath(), copy);
    QSettings s(Path(copy), QSettings::IniFormat);
    const auto key = [](const std::string& section, const std::string& name) {
        // The store's own escapes of the names ('%', '/', '\', '@').
        const auto escaped = [](const std::string& n) {
            QString out;
            for (const char c : n) {
                if (c == '%') out += "%25";
                else if (c == '/') out += "%2F";
                else if (c == '\\') out += "%5C";
                else if (c == '@') out += "%40";
                else out += QChar(static_cast<unsigned char>(c));
            }
            return out;
        };
        QString k = escaped(CSettingsStore::kDefaultProfile);
        std::string part;
        for (const char c : section + "\\") {
            if (c == '\\' || c == '/') {
                if (!part.empty()) k += '/' + escaped(part);
                part.clear();
            } else {
                part += c;
            }
        }
        return k + '/' + escaped(name);
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.name);
        const QVariant v = s.value(key(t.section, t.name));
        EXPECT_EQ(v.typeId(), QMetaType::QString);
        EXPECT_EQ(v.toString().toLatin1().toStdString(), t.text);
    }
    const QVariant b = s.value(key("Options", "Every byte"));
    EXPECT_EQ(b.typeId(), QMetaType::QByteArray);
    EXPECT_EQ(b.toByteArray().toStdString(), everyByte);
    EXPECT_EQ(s.value(key("Options", "Number")).toString(), "-17");
}

// What QSettings writes reads back in the store; values of forms the store
// does not read (a list, a rectangle) survive the store's own writes.
TEST_F(SettingsIniStore, WhatQSettingsWritesTheStoreReadsAndKeeps) {
    const QString profile = QString::fromLatin1(CSettingsStore::kDefaultProfile) + '/';
    const QByteArray bytes("\x00<\xFF\n\r\x00" "5a", 8);
    {
        QSettings s(Path(FreshIniPath()), QSettings::IniFormat);
        s.setValue(profile + "Options/Text", QString::fromLatin1("  a=b; \"c\" \\ \xE9\xFF #x \t"));
        s.setValue(profile + "Options/At", "@lead");
        s.setValue(profile + "Options/Number", 42);
        s.setValue(profile + "Window size/Rect", bytes);
        s.setValue(profile + "Options/List", QStringList{"a", "b"});
        s.setValue(profile + "Options/Box", QRect(1, 2, 3, 4));
        s.sync();
        fs::copy_file(s.fileName().toStdString(), store.FilePath(), fs::copy_options::overwrite_existing);
    }
    EXPECT_EQ(store.GetString("Options", "Text"), "  a=b; \"c\" \\ \xE9\xFF #x \t");
    EXPECT_EQ(store.GetString("Options", "At"), "@lead");
    EXPECT_EQ(store.GetInt("Options", "Number", 0), 42);
    std::vector<unsigned char> back;
    ASSERT_TRUE(store.GetBinary("Window size", "Rect", back));
    EXPECT_EQ(std::string(back.begin(), back.end()), bytes.toStdString());
    EXPECT_EQ(store.ValueNames("Options"), (std::vector<std::string>{"At", "Box", "List", "Number", "Text"}));

    ASSERT_TRUE(store.WriteString("Options", "Added", "x"));
    const fs::path copy = FreshIniPath();
    fs::copy_file(store.FilePath(), copy);
    QSettings s(Path(copy), QSettings::IniFormat);
    EXPECT_EQ(s.value(profile + "Options/List").toStringList(), (QStringList{"a", "b"}));
    EXPECT_EQ(s.value(profile + "Options/Box").toRect(), QRect(1, 2, 3, 4));
    EXPECT_EQ(s.value(profile + "Options/Added").toString(), "x");
    EXPECT_EQ(s.value(profile + "Window size/Rect").toByteArray(), bytes);
}

}  // namespace
