#pragma once
// The settings file's text, in the INI form Qt's QSettings reads and writes
// (its IniFormat), read and written here so that the settings store works on
// the file's bytes as they are now: QSettings keeps a file's contents in a
// process-wide cache that it refreshes only when the file's size or time
// changes, so another process's rewrite of the same size within one tick of
// the file system's clock went unseen, and a write made on top of it lost it.
//
// A key is the path QSettings names it by: "group/sub/name", the file's
// section being its first part ("" for the [General] section's keys).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <vector>

namespace settings_ini {

struct Entry {
    QString key;
    // A QString, a QByteArray (an "@ByteArray(...)" value), a QStringList or
    // QVariantList (a list "a, b"), or an invalid QVariant ("@Invalid()" and
    // the forms of other types, which the store does not read).
    QVariant value;
    // The value's text as the file held it; written back as it was while the
    // value is not changed, so that values of forms read as invalid survive.
    QByteArray text;
    bool fromFile = false;
    // Where the key stood in the file: a rewrite keeps the file's order, new
    // keys going after the others of their section.
    std::size_t position = static_cast<std::size_t>(-1);
};

// The entries of a file's text in the file's order; a key given twice keeps
// its first place and its last value. False when a line could not be read
// (one without '=', a section without ']'): the other lines are still read.
bool Parse(QByteArrayView data, std::vector<Entry>& out);

// The text of the entries: sections in the order of their first key, each
// key below its section; a value read from the file keeps the file's text,
// a new one is written as Qt writes it (a text starting with '@' gets a
// second '@', bytes an "@ByteArray(...)" form, a number its text).
QByteArray Write(const std::vector<Entry>& entries);

}  // namespace settings_ini
