// Layout files: a JSON description of a grid's sheet (LayoutFormat.md).
// The whole file is read and checked before the grid is touched, so a bad
// file leaves the grid as it was.
#include "platform/grid/SpreadGrid.h"
#include "platform/grid/SpreadGridModel.h"
#include "platform/grid/SpreadSheet.h"

#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>
#include <set>
#include <vector>

namespace {

struct Fail {
    std::string message;
};

struct Area {
    int col = -1;
    int row = -1;
    std::optional<std::string> text;
    std::optional<double> size;   // width of a column, height of a row
    std::optional<bool> hidden;
    std::optional<bool> lock;
    std::optional<std::pair<SSCOLORREF, SSCOLORREF>> colour;
    std::optional<SS_CELLTYPE> type;
};

struct Layout {
    int maxCols = 0;
    int maxRows = 0;
    std::vector<std::pair<short, bool>> options;
    std::optional<double> defaultColWidth, rowHeight, headerHeight, rowHeaderWidth;
    std::optional<std::pair<int, int>> startingNumbers, freeze;
    std::optional<std::pair<SSCOLORREF, SSCOLORREF>> lockColour;
    std::vector<Area> columns, rows, cells;
};

std::string Where(const std::string& what, int index) {
    return what + " " + std::to_string(index + 1);
}

void CheckKeys(const QJsonObject& o, std::initializer_list<const char*> allowed, const std::string& where) {
    std::set<QString> ok;
    for (const char* k : allowed) ok.insert(QString::fromLatin1(k));
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!ok.count(it.key()))
            throw Fail{where + ": unknown key \"" + it.key().toStdString() + "\""};
}

int Int(const QJsonValue& v, const std::string& where, int lo, int hi) {
    if (!v.isDouble()) throw Fail{where + ": a number is expected"};
    double d = v.toDouble();
    if (d != static_cast<int>(d) || d < lo || d > hi)
        throw Fail{where + ": a whole number from " + std::to_string(lo) + " to " +
                   std::to_string(hi) + " is expected"};
    return static_cast<int>(d);
}

double Num(const QJsonValue& v, const std::string& where) {
    if (!v.isDouble()) throw Fail{where + ": a number is expected"};
    return v.toDouble();
}

bool Bool(const QJsonValue& v, const std::string& where) {
    if (!v.isBool()) throw Fail{where + ": true or false is expected"};
    return v.toBool();
}

std::string Text(const QJsonValue& v, const std::string& where) {
    if (!v.isString()) throw Fail{where + ": a text is expected"};
    return qvgrid::FromQString(v.toString());
}

SSCOLORREF Colour(const QJsonValue& v, const std::string& where) {
    QString s = v.toString();
    bool ok = false;
    unsigned rgb = s.size() == 7 && s[0] == QLatin1Char('#') ? s.mid(1).toUInt(&ok, 16) : 0;
    if (!ok) throw Fail{where + ": a colour \"#rrggbb\" is expected"};
    return SSRGB(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xff),
                 static_cast<int>(rgb & 0xff));
}

std::pair<int, int> IntPair(const QJsonValue& v, const std::string& where, int lo, int hi) {
    QJsonArray a = v.toArray();
    if (!v.isArray() || a.size() != 2) throw Fail{where + ": two numbers are expected"};
    return {Int(a[0], where, lo, hi), Int(a[1], where, lo, hi)};
}

// The list of a combo box: an array of texts, kept as a tab-separated line.
std::string List(const QJsonValue& v, const std::string& where) {
    if (!v.isArray()) throw Fail{where + ": \"list\" must be an array of texts"};
    std::string out;
    for (const QJsonValue& item : v.toArray()) out += Text(item, where + " list") + '\t';
    return out;
}

SS_CELLTYPE ParseType(const QJsonObject& o, const std::string& where) {
    SS_CELLTYPE ct;
    const std::string kind = Text(o.value(QStringLiteral("type")), where + " type");
    auto num = [&](const char* key, double def) {
        return o.contains(QLatin1String(key)) ? Num(o.value(QLatin1String(key)), where + " " + key) : def;
    };
    auto caption = [&] {
        return o.contains(QLatin1String("caption")) ? Text(o.value(QLatin1String("caption")), where) : std::string();
    };
    if (kind == "edit") {
        ct.Type = SS_TYPE_EDIT;
        ct.Style = 0x110000;
        ct.EditLength = static_cast<std::int16_t>(num("length", 60));
        std::string cs = o.contains(QLatin1String("charset")) ? Text(o.value(QLatin1String("charset")), where) : "any";
        if (cs == "any") ct.LeadWord = SS_CHRSET_ANY;
        else if (cs == "alpha") ct.LeadWord = SS_CHRSET_ALPHA;
        else if (cs == "numeric") ct.LeadWord = SS_CHRSET_NUMERIC;
        else if (cs == "alphanumeric") ct.LeadWord = SS_CHRSET_ALPHANUM;
        else throw Fail{where + ": unknown charset \"" + cs + "\""};
        std::string cc = o.contains(QLatin1String("case")) ? Text(o.value(QLatin1String("case")), where) : "asis";
        if (cc == "asis") ct.EditCase = SS_CASE_NOCASE;
        else if (cc == "upper") ct.EditCase = SS_CASE_UPPER;
        else if (cc == "lower") ct.EditCase = SS_CASE_LOWER;
        else throw Fail{where + ": unknown case \"" + cc + "\""};
    } else if (kind == "number" || kind == "integer") {
        ct.Type = SS_TYPE_NUMBER;
        ct.Style = 0x410000;
        ct.NumDecimals = kind == "integer" ? 0 : static_cast<std::int16_t>(num("decimals", 2));
        ct.NumMin = num("min", -99999999999999.0);
        ct.NumMax = num("max", 99999999999999.0);
        if (ct.NumMin > ct.NumMax) throw Fail{where + ": min is above max"};
    } else if (kind == "static") {
        ct.Type = SS_TYPE_STATICTEXT;
        ct.Style = 0x110000;
    } else if (kind == "date") {
        ct.Type = SS_TYPE_DATE;
        ct.Style = 0x117000;
    } else if (kind == "time") {
        ct.Type = SS_TYPE_TIME;
        ct.Style = 0x115000;
    } else if (kind == "button") {
        ct.Type = SS_TYPE_BUTTON;
        ct.Style = 0;
        ct.Text = caption();
    } else if (kind == "check") {
        ct.Type = SS_TYPE_CHECKBOX;
        ct.Style = 0x120000;
        ct.Text = caption();
    } else if (kind == "combo" || kind == "comboex") {
        ct.Type = SS_TYPE_COMBOBOX;
        ct.Style = 0x110000;
        if (o.contains(QLatin1String("editable")) && Bool(o.value(QLatin1String("editable")), where))
            ct.Style |= SSS_COMBO_EDITABLE;
        if (o.contains(QLatin1String("list"))) ct.Text = List(o.value(QLatin1String("list")), where);
        ct.ListRows = static_cast<std::int16_t>(num("listRows", 10));
        ct.MaxLength = static_cast<std::int16_t>(num("maxLength", 64));
        ct.DropWidth = static_cast<std::int16_t>(num("dropWidth", 0));
    } else {
        throw Fail{where + ": unknown type \"" + kind + "\""};
    }
    if (o.contains(QLatin1String("align"))) {
        std::string a = Text(o.value(QLatin1String("align")), where);
        std::int32_t flag = a == "left" ? 0x100200 : a == "center" ? 0x200001 : a == "right" ? 0x400002 : 0;
        if (!flag) throw Fail{where + ": unknown align \"" + a + "\""};
        ct.Style &= ~(0x100200 | 0x200001 | 0x400002);
        ct.Style |= flag;
    }
    return ct;
}

// Keys shared by columns, rows and cells.
void ParseAreaCommon(const QJsonObject& o, Area& a, const std::string& where) {
    if (o.contains(QLatin1String("hidden"))) a.hidden = Bool(o.value(QLatin1String("hidden")), where);
    if (o.contains(QLatin1String("lock"))) a.lock = Bool(o.value(QLatin1String("lock")), where);
    if (o.contains(QLatin1String("back")) || o.contains(QLatin1String("fore"))) {
        SSCOLORREF b = o.contains(QLatin1String("back")) ? Colour(o.value(QLatin1String("back")), where) : SS_COLOR_DEFAULT;
        SSCOLORREF f = o.contains(QLatin1String("fore")) ? Colour(o.value(QLatin1String("fore")), where) : SS_COLOR_DEFAULT;
        a.colour = std::make_pair(b, f);
    }
    if (o.contains(QLatin1String("type"))) a.type = ParseType(o, where);
}

#define QV_TYPE_KEYS "type", "length", "charset", "case", "decimals", "min", "max", "caption", \
                     "editable", "list", "listRows", "maxLength", "dropWidth", "align"

Layout Parse(const QByteArray& bytes) {
    QJsonParseError perr;
    QJsonDocument doc = QJsonDocument::fromJson(bytes, &perr);
    if (perr.error != QJsonParseError::NoError)
        throw Fail{"not a layout file: " + perr.errorString().toStdString() + " at offset " +
                   std::to_string(perr.offset)};
    if (!doc.isObject()) throw Fail{"not a layout file: the top is not an object"};
    QJsonObject top = doc.object();
    CheckKeys(top, {"layout", "maxCols", "maxRows", "options", "defaultColWidth", "rowHeight",
                    "headerHeight", "rowHeaderWidth", "startingNumbers", "freeze", "lockColor",
                    "columns", "rows", "cells"},
              "layout");
    if (Int(top.value(QStringLiteral("layout")), "layout version", 1, 1) != 1)
        throw Fail{"unknown layout version"};
    Layout L;
    L.maxCols = Int(top.value(QStringLiteral("maxCols")), "maxCols", 0, 100000);
    L.maxRows = Int(top.value(QStringLiteral("maxRows")), "maxRows", 0, 10000000);
    if (top.contains(QLatin1String("options"))) {
        static const std::pair<const char*, short> names[] = {
            {"protect", SSB_PROTECT},       {"colResize", SSB_ALLOWCOLRESIZE},
            {"rowResize", SSB_ALLOWROWRESIZE}, {"colHeaders", SSB_SHOWCOLHEADERS},
            {"rowHeaders", SSB_SHOWROWHEADERS}, {"gridLines", SSB_GRIDLINES},
            {"hScroll", SSB_HORZSCROLLBAR}, {"vScroll", SSB_VERTSCROLLBAR}};
        QJsonObject opts = top.value(QStringLiteral("options")).toObject();
        for (auto it = opts.begin(); it != opts.end(); ++it) {
            bool known = false;
            for (const auto& [name, id] : names)
                if (it.key() == QLatin1String(name)) {
                    L.options.emplace_back(id, Bool(it.value(), "option " + std::string(name)));
                    known = true;
                }
            if (!known) throw Fail{"options: unknown option \"" + it.key().toStdString() + "\""};
        }
    }
    auto optNum = [&](const char* key, std::optional<double>& out) {
        if (top.contains(QLatin1String(key))) out = Num(top.value(QLatin1String(key)), key);
    };
    optNum("defaultColWidth", L.defaultColWidth);
    optNum("rowHeight", L.rowHeight);
    optNum("headerHeight", L.headerHeight);
    optNum("rowHeaderWidth", L.rowHeaderWidth);
    if (top.contains(QLatin1String("startingNumbers")))
        L.startingNumbers = IntPair(top.value(QStringLiteral("startingNumbers")), "startingNumbers", -1000000, 1000000);
    if (top.contains(QLatin1String("freeze")))
        L.freeze = IntPair(top.value(QStringLiteral("freeze")), "freeze", 0, 100000);
    if (top.contains(QLatin1String("lockColor"))) {
        QJsonObject lc = top.value(QStringLiteral("lockColor")).toObject();
        CheckKeys(lc, {"back", "fore"}, "lockColor");
        L.lockColour = std::make_pair(
            lc.contains(QLatin1String("back")) ? Colour(lc.value(QLatin1String("back")), "lockColor") : SS_COLOR_DEFAULT,
            lc.contains(QLatin1String("fore")) ? Colour(lc.value(QLatin1String("fore")), "lockColor") : SS_COLOR_DEFAULT);
    }

    const QJsonArray cols = top.value(QStringLiteral("columns")).toArray();
    for (int i = 0; i < cols.size(); ++i) {
        std::string where = Where("column entry", i);
        QJsonObject o = cols[i].toObject();
        CheckKeys(o, {"col", "header", "width", "hidden", "lock", "back", "fore", QV_TYPE_KEYS}, where);
        Area a;
        a.col = o.contains(QLatin1String("col")) ? Int(o.value(QLatin1String("col")), where, 1, L.maxCols) : i + 1;
        if (a.col > L.maxCols) throw Fail{where + ": column beyond maxCols"};
        if (o.contains(QLatin1String("header"))) a.text = Text(o.value(QLatin1String("header")), where);
        if (o.contains(QLatin1String("width"))) a.size = Num(o.value(QLatin1String("width")), where);
        ParseAreaCommon(o, a, where);
        L.columns.push_back(std::move(a));
    }
    const QJsonArray rows = top.value(QStringLiteral("rows")).toArray();
    for (int i = 0; i < rows.size(); ++i) {
        std::string where = Where("row entry", i);
        QJsonObject o = rows[i].toObject();
        CheckKeys(o, {"row", "header", "height", "hidden", "lock", "back", "fore", QV_TYPE_KEYS}, where);
        Area a;
        a.row = Int(o.value(QLatin1String("row")), where, 1, std::max(1, L.maxRows));
        if (o.contains(QLatin1String("header"))) a.text = Text(o.value(QLatin1String("header")), where);
        if (o.contains(QLatin1String("height"))) a.size = Num(o.value(QLatin1String("height")), where);
        ParseAreaCommon(o, a, where);
        L.rows.push_back(std::move(a));
    }
    const QJsonArray cells = top.value(QStringLiteral("cells")).toArray();
    for (int i = 0; i < cells.size(); ++i) {
        std::string where = Where("cell entry", i);
        QJsonObject o = cells[i].toObject();
        CheckKeys(o, {"col", "row", "text", "lock", "back", "fore", QV_TYPE_KEYS}, where);
        Area a;
        a.col = Int(o.value(QLatin1String("col")), where, 1, std::max(1, L.maxCols));
        a.row = Int(o.value(QLatin1String("row")), where, 1, std::max(1, L.maxRows));
        if (o.contains(QLatin1String("text"))) a.text = Text(o.value(QLatin1String("text")), where);
        ParseAreaCommon(o, a, where);
        L.cells.push_back(std::move(a));
    }
    return L;
}

void ApplyArea(HSPREAD h, const Area& a) {
    if (a.type) SSSetCellType(h, a.col, a.row, &*a.type);
    if (a.lock) SSSetLock(h, a.col, a.row, *a.lock ? 1 : 0);
    if (a.colour) SSSetColor(h, a.col, a.row, a.colour->first, a.colour->second);
}

void Apply(HSPREAD h, const Layout& L) {
    SSSetBool(h, SSB_REDRAW, 0);
    SSSetFreeze(h, 0, 0);
    // Emptying the sheet first also forgets sizes and hidden rows and columns.
    SSSetMaxRows(h, 0);
    SSSetMaxCols(h, 0);
    SSSetMaxCols(h, L.maxCols);
    SSSetMaxRows(h, L.maxRows);
    h->Sheet()->ClearSheet();
    // Back to the library's defaults before the file's settings.
    for (short o : {SSB_PROTECT, SSB_ALLOWCOLRESIZE, SSB_SHOWCOLHEADERS, SSB_SHOWROWHEADERS,
                    SSB_GRIDLINES, SSB_HORZSCROLLBAR, SSB_VERTSCROLLBAR, SSB_PRINTCOLHEADERS})
        SSSetBool(h, o, 1);
    SSSetBool(h, SSB_ALLOWROWRESIZE, 0);
    for (const auto& [id, on] : L.options) SSSetBool(h, id, on ? 1 : 0);
    SSSetColWidth(h, -1, L.defaultColWidth.value_or(9));
    SSSetRowHeight(h, -1, L.rowHeight.value_or(15));
    if (L.headerHeight) SSSetRowHeight(h, 0, *L.headerHeight);
    if (L.rowHeaderWidth) SSSetColWidth(h, 0, *L.rowHeaderWidth);
    SSSetStartingNumbers(h, L.startingNumbers ? L.startingNumbers->first : 1,
                         L.startingNumbers ? L.startingNumbers->second : 1);
    SSSetLockColor(h, L.lockColour ? L.lockColour->first : SS_COLOR_DEFAULT,
                   L.lockColour ? L.lockColour->second : SS_COLOR_DEFAULT);
    for (Area a : L.columns) {
        if (a.text) SSSetData(h, a.col, 0, a.text->c_str());
        if (a.size) SSSetColWidth(h, a.col, *a.size);
        if (a.hidden) SSShowCol(h, a.col, *a.hidden ? 0 : 1);
        a.row = -1;
        ApplyArea(h, a);
    }
    for (Area a : L.rows) {
        if (a.text) SSSetData(h, 0, a.row, a.text->c_str());
        if (a.size) SSSetRowHeight(h, a.row, *a.size);
        if (a.hidden) SSShowRow(h, a.row, *a.hidden ? 0 : 1);
        a.col = -1;
        ApplyArea(h, a);
    }
    for (const Area& a : L.cells) {
        ApplyArea(h, a);
        if (a.text) SSSetData(h, a.col, a.row, a.text->c_str());
    }
    if (L.freeze) SSSetFreeze(h, L.freeze->first, L.freeze->second);
    SSSetBool(h, SSB_REDRAW, 1);
    if (L.maxCols > 0 && L.maxRows > 0) SSSetActiveCell(h, 1, 1);
}

}  // namespace

SSBOOL SSLoadFromFile(HSPREAD h, const char* path) {
    if (!h || !path) return 0;
    std::string p = path;
    for (char& ch : p)
        if (ch == '\\') ch = '/';
    QFile f(QString::fromLocal8Bit(p.c_str()));
    if (!f.open(QIODevice::ReadOnly)) {
        h->LoadError() = "cannot open " + p;
        return 0;
    }
    try {
        Layout L = Parse(f.readAll());
        Apply(h, L);
    } catch (const Fail& e) {
        h->LoadError() = p + ": " + e.message;
        return 0;
    }
    h->LoadError().clear();
    return 1;
}

std::string SSGetLoadError(HSPREAD h) {
    return h ? h->LoadError() : std::string();
}
