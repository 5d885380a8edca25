// The grid windows of the bundled sample walked as a forester walks them,
// offscreen, in English units and again after the switch to metric: the
// window opened from its menu command, the cursor moved by the arrow keys
// through every cell of every row that holds data, and the window left by
// its OK with nothing typed. The saved document, the side stores and the
// run's report are then as OK on the window alone leaves them. One value
// typed into a grid then changes exactly that value in the cruise text.
#include "tests/app/SampleWindowSupport.h"

#include <QAbstractItemView>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "document/model/MainFrameLink.h"
#include "io/writers/AsciiCruiseWriter.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/grid/SpreadSheet.h"
#include "tests/app/CruiseTextLines.h"
#include "ui/dialogs/plots/PlotInfoGridDlg.h"
#include "ui/grids/HtInFeetInput.h"
#include "ui/grids/PaperTallyInput.h"

namespace {

using namespace qvapptest;

void SaveShot(QWidget* w, const std::string& name) {
    const fs::path dir = fs::path(QV_SCREENSHOT_DIR) / "grids";
    std::error_code ec;
    fs::create_directories(dir, ec);
    w->grab().save(QString::fromStdString((dir / (name + ".png")).string()));
}

std::string CellText(CSpreadGrid* grid, int col, int row) {
    char text[256] = {};
    SSGetData(grid, col, row, text, sizeof text);
    return text;
}

// Rows from the top that hold any data.
int RowsWithData(CSpreadGrid* grid) {
    int last = 0;
    for (int row = 1; row <= SSGetMaxRows(grid); ++row)
        for (int col = 1; col <= SSGetMaxCols(grid); ++col)
            if (!CellText(grid, col, row).empty()) {
                last = row;
                break;
            }
    return last;
}

// The cursor moved through every cell of the rows that hold data: right
// along a row, down, left along the next, as the arrow keys take it.
void WalkCells(CSpreadGrid* grid) {
    grid->setFocus();
    SSSetActiveCell(grid, 1, 1);
    const int rows = std::max(1, RowsWithData(grid));
    const int cols = SSGetMaxCols(grid);
    for (int row = 1; row <= rows; ++row) {
        for (int step = 1; step < cols; ++step) KeyToGrid(grid, row % 2 == 1 ? Qt::Key_Right : Qt::Key_Left);
        if (row < rows) KeyToGrid(grid, Qt::Key_Down);
    }
}

// A grid window: the command that opens it, how to know it, its grid.
struct GridCase {
    const char* name;
    int command;
    std::function<bool(QWidget*)> isWindow;
    std::function<CSpreadGrid*(QWidget*)> grid;
    std::function<void(CQuorvelDoc&)> before;  // settings the case needs
};

template <class T>
bool Is(QWidget* w) {
    return dynamic_cast<T*>(w) != nullptr;
}

CSpreadGrid* GridById(QWidget* w, int id) { return dynamic_cast<CSpreadGrid*>(dynamic_cast<CDialog*>(w)->GetDlgItem(id)); }

const std::vector<GridCase>& GridCases() {
    static const std::vector<GridCase> cases = {
        {"TreeGrid", 32808, Is<CHtInFeetInput>, [](QWidget* w) { return GridById(w, CHtInFeetInput::kTreeGrid); }, {}},
        {"PlotGrid", 32925, Is<CPlotInfoSSDlg>, [](QWidget* w) { return GridById(w, CPlotInfoSSDlg::kGridId); }, {}},
        {"PaperTallyGrid", 32808, Is<CPaperTallyInput>,
         [](QWidget* w) { return GridById(w, CPaperTallyInput::kGridId); },
         // The tally is offered only for a cruise without custom tree
         // fields; the sample's are set aside, in both runs compared.
         [](CQuorvelDoc& doc) {
             MainFrameSettings->PaperTallyOnEdit = 1;
             doc.CustomTreeFieldsDefined = 0;
         }},
    };
    return cases;
}

class GridWalk : public SampleWindowTest {
protected:
    // Runs the case's command with OK everywhere; in the case's window, act
    // is done first (when given). The cruise text after, in text.
    Snapshot RunCase(const GridCase& c, const std::function<void(QWidget*, CSpreadGrid*)>& act, bool* reached,
                     std::string* text = nullptr) {
        *reached = false;
        Fresh();
        if (::testing::Test::HasFatalFailure()) return {};
        if (c.before) c.before(Doc());
        messages_.way = Way::Ok;
        choosers_.takeProposed = false;
        {
            DialogAnswerer answer(Way::Ok);
            answer.script = [&](QWidget* w) {
                if (*reached || !c.isWindow(w)) return false;
                *reached = true;
                CSpreadGrid* grid = c.grid(w);
                if (grid == nullptr) return false;
                if (act) act(w, grid);
                return false;
            };
            Frame().OnCommand(c.command);
            QApplication::processEvents();
        }
        if (text) {
            const std::string path = (fs::path(DocumentPath()).parent_path() / "walk.qvr").string();
            EXPECT_EQ(ExportCruiseTextFile(Doc(), path, 2, 0), 0);
            *text = qvtest::ReadFileBytes(path);
        }
        return Take();
    }
};

struct WalkCase {
    const char* grid;
    bool metric;
};

class GridWalkCase : public GridWalk, public ::testing::WithParamInterface<WalkCase> {
protected:
    const GridCase& Case() const {
        for (const GridCase& c : GridCases())
            if (std::string(c.name) == GetParam().grid) return c;
        std::abort();
    }
};

TEST_P(GridWalkCase, MovingThroughEveryCellWithNothingTypedChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(StartWithSample(GetParam().metric));
    const GridCase& c = Case();
    bool reached = false;
    const Snapshot reference = RunCase(c, {}, &reached);
    ASSERT_TRUE(reached) << c.name << " did not come up";
    const std::string unit = GetParam().metric ? "_metric" : "_english";
    const Snapshot walked = RunCase(
        c,
        [&](QWidget* w, CSpreadGrid* grid) {
            WalkCells(grid);
            SaveShot(w, std::string(c.name) + unit);
        },
        &reached);
    ASSERT_TRUE(reached);
    EXPECT_TRUE(walked.document == reference.document)
        << "the saved document changed: " << Snapshot::FirstByteDifference(reference.document, walked.document);
    for (const auto& [name, bytes] : walked.stores)
        EXPECT_TRUE(bytes == reference.stores.at(name)) << "the store " << name << " changed";
    EXPECT_TRUE(walked.report == reference.report)
        << "the report changed: " << Snapshot::FirstLineDifference(reference.report, walked.report);
}

// The lines of two cruise texts that differ, as (before, after) pairs.
std::vector<std::pair<std::string, std::string>> ChangedLines(const std::string& a, const std::string& b) {
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    };
    const std::vector<std::string> la = lines(a), lb = lines(b);
    std::vector<std::pair<std::string, std::string>> changed;
    for (std::size_t i = 0; i < std::max(la.size(), lb.size()); ++i) {
        const std::string x = i < la.size() ? la[i] : std::string(), y = i < lb.size() ? lb[i] : std::string();
        if (x != y) changed.push_back({x, y});
    }
    return changed;
}

INSTANTIATE_TEST_SUITE_P(Grids, GridWalkCase,
                         ::testing::Values(WalkCase{"TreeGrid", false}, WalkCase{"TreeGrid", true},
                                           WalkCase{"PlotGrid", false}, WalkCase{"PlotGrid", true},
                                           WalkCase{"PaperTallyGrid", false}, WalkCase{"PaperTallyGrid", true}),
                         [](const ::testing::TestParamInfo<WalkCase>& info) {
                             return std::string(info.param.grid) + (info.param.metric ? "_Metric" : "_English");
                         });

// The grid column whose header shows caption; 0 when none does.
int ColumnCaptioned(CSpreadGrid* grid, const std::string& caption) {
    for (int col = 1; col <= SSGetMaxCols(grid); ++col)
        if (CellText(grid, col, 0) == caption) return col;
    return 0;
}

// One value typed over a cell, with Enter, as the forester types it.
struct TypedCase {
    const char* grid;
    const char* column;  // its header
    int row;
    const char* english;  // what is typed in an English cruise
    const char* metric;   // and in a metric one (the cruise keeps metric values as typed)
    bool number;
};

const TypedCase kTypedCases[] = {
    {"TreeGrid", "Dbh", 1, "12.6", "31.7", true},
    {"PlotGrid", "Cruiser", 3, "MK", "MK", false},
};

struct TypedRun {
    TypedCase typed;
    bool metric;
};

class GridTyping : public GridWalk, public ::testing::WithParamInterface<TypedRun> {};

// The typed value changes that value in the cruise text and nothing else.
TEST_P(GridTyping, OneTypedValueChangesThatValueOnly) {
    const TypedCase& t = GetParam().typed;
    const bool metric = GetParam().metric;
    ASSERT_NO_FATAL_FAILURE(StartWithSample(metric));
    const GridCase* c = nullptr;
    for (const GridCase& g : GridCases())
        if (std::string(g.name) == t.grid) c = &g;
    ASSERT_NE(c, nullptr);
    bool reached = false;
    std::string before, after;
    RunCase(*c, {}, &reached, &before);
    ASSERT_TRUE(reached);
    const std::string typed = metric ? t.metric : t.english;
    std::string shownBefore, shownAfter;
    RunCase(
        *c,
        [&](QWidget*, CSpreadGrid* grid) {
            const int col = ColumnCaptioned(grid, t.column);
            ASSERT_GT(col, 0) << "no column " << t.column;
            shownBefore = CellText(grid, col, t.row);
            grid->setFocus();
            SSSetActiveCell(grid, col, t.row);
            for (char ch : typed) {
                const int key = ch == '.' ? Qt::Key_Period
                                : std::isdigit(static_cast<unsigned char>(ch)) ? Qt::Key_0 + (ch - '0')
                                                                              : Qt::Key_A + (std::toupper(ch) - 'A');
                KeyToGrid(grid, key, QString(QChar::fromLatin1(ch)));
            }
            KeyToGrid(grid, Qt::Key_Return);
            shownAfter = CellText(grid, col, t.row);
        },
        &reached, &after);
    ASSERT_TRUE(reached);
    EXPECT_EQ(shownAfter, typed) << "was " << shownBefore;
    const auto changed = ChangedLines(before, after);
    ASSERT_EQ(changed.size(), 1u) << ::testing::PrintToString(changed);
    const std::vector<std::string> was = BlankWords(changed[0].first), now = BlankWords(changed[0].second);
    ASSERT_EQ(was.size(), now.size()) << changed[0].first << "\n" << changed[0].second;
    std::vector<std::size_t> differ;
    for (std::size_t i = 0; i < was.size(); ++i)
        if (was[i] != now[i]) differ.push_back(i);
    ASSERT_EQ(differ.size(), 1u) << changed[0].first << "\n" << changed[0].second;
    if (t.number)
        EXPECT_NEAR(std::atof(now[differ[0]].c_str()), std::atof(typed.c_str()), 0.005)
            << changed[0].first << "\n" << changed[0].second;
    else
        EXPECT_EQ(now[differ[0]], typed) << changed[0].first << "\n" << changed[0].second;
}

std::vector<TypedRun> TypedRuns() {
    std::vector<TypedRun> runs;
    for (const TypedCase& t : kTypedCases)
        for (bool metric : {false, true}) runs.push_back({t, metric});
    return runs;
}

INSTANTIATE_TEST_SUITE_P(Grids, GridTyping, ::testing::ValuesIn(TypedRuns()),
                         [](const ::testing::TestParamInfo<TypedRun>& info) {
                             std::string name = std::string(info.param.typed.grid) + "_" + info.param.typed.column;
                             return name + (info.param.metric ? "_Metric" : "_English");
                         });

}  // namespace
