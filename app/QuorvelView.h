#pragma once
// CQuorvelView: the program's only view. It shows one run file at a time
// (the report "tables.xxx" or the error file "error.tab"), one form-feed page
// at a time in a fixed-pitch font measured in twips (1440 per inch), prints
// the file one page per sheet, turns the error lines of a shown error file
// into clickable blocks, and carries the view's commands.
//
// The main window shows the status text ("Page 1 of N") that the view
// reports through OnStatusText, and routes the view's commands to
// OnViewCommand / UpdateViewCommand.
#include <QAbstractScrollArea>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/FieldProgramExchange.h"
#include "app/OutputPages.h"

class CQuorvelDoc;
class QMimeData;
class QPainter;
class QPrinter;
class QTimer;

// Command ids of the view.
enum ViewCommandId : int {
    ID_SELECT_STRATA = 32771,
    ID_NEXT_TABLE = 32774,
    ID_PREV_TABLE = 32775,
    ID_PRODUCT_INFO = 32781,
    ID_SAVE_OUTPUT_ASCII = 32793,
    ID_VIEW_ERRORS = 32814,
    ID_VIEW_OUTPUT = 32815,
    ID_LOCK_UNLOCK = 32860,
    ID_SET_LOCK_PW = 32861,
    ID_HIDE_ORDER_COLUMNS = 32886,
    ID_EMAIL_SUPPORT = 32887,
    ID_EDIT_TREE_CATEGORIES = 32911,
    ID_LOG_AVERAGE_SETUP = 32913,
    ID_CREATE_LOG_AVE_FILE = 32914,
    ID_REGISTRY_MANAGER = 32915,
    ID_SHOW_STARTUP_DIALOG = 32924,
    ID_PRINT_ALL_PLOT_TREES = 32926,
    ID_PRINT_PLOT_LIST_TREES = 32927,
    ID_PRINT_PLOT_LEVEL = 32928,
    ID_STANDARD_COLUMN_NAMES = 32929,
    ID_STUMP_COLUMN_NAMES = 32930,
    ID_VOLUME_CALC_SETTINGS = 32935,
    ID_PRINT_STRATUM_LEVEL = 32936,
    ID_GENERATE_STRATUM = 32937,
    ID_BAND_STANDARD = 32952,
    ID_BAND_SETUP = 32953,
    ID_BAND_WORKUP = 32954,
    ID_BAND_SAVE = 32955,
    ID_WAYPOINT_TO_SHAPE = 40006,
    ID_BATCH_ALLOCATE_PLOTS = 40007,
    ID_ALLOCATE_PLOTS = 40034,
    ID_BATCH_EXPORT_EXTERNAL = 40134,
    ID_BAND_PRO = 40067,
    ID_ESRI_PLOT_ALLOCATOR = 40138,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_DIRECT = 57608,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
};

// The private message of the hidden print forms and the plot-information
// grid when they end.
inline constexpr unsigned kClosePrintWindowsMessage = 0x78;

// The placeholder text that is all the view offers to the clipboard and to
// drag and drop.
inline constexpr const char* kViewPlaceholderText = "0123456789\nABCDEFGHIJ\n";

inline constexpr const char* kLogAverageWarning =
    "Warning!!! The tree average procedure overrides your dbh class width and roundup settings. Be sure to "
    "turn the tree averaging off after you have completed your report to restore your settings by removing "
    "the check from this menu item.";
inline constexpr const char* kGenerateStratumQuestion =
    "This procedure will permanently eliminate unused stratum names . Continue?";

// Program-wide windows of the plot printing commands, which the view closes
// on message 0x78 and at its destruction.
extern QWidget* PrintEntryForm;
extern QWidget* PrintStumpEntryForm;
extern QWidget* PlotInfoGridWindow;

// What a menu item of the view looks like now.
struct ViewCommandState {
    bool handled = false;  // the view carries the command
    bool enabled = true;
    bool checkable = false;  // the item shows a setting as its check mark
    bool checked = false;
};

// Parts of the program the view's commands reach that live above it or are
// built elsewhere; each may be empty (the command then does nothing).
struct ViewHooks {
    // Opens the plot in the data-entry form (mode, plot, flag, page, record;
    // -1 for a page or record the error line does not name); returns when
    // the user leaves the form.
    std::function<void(int mode, int plot, int flag, int page, int record)> editPlotsInEntryForm;
    // The outside-program launcher's case (only-when-enabled 0).
    std::function<void(int launcherCase)> launch;
    // Commands that open dialogs of other parts of the program (tree
    // categories, column names, log averages, volume settings, strata list,
    // grid columns, plot printing): true when handled.
    std::function<bool(int commandId)> dialogCommand;
    // The main window's rebar: shows or hides band 0..3 and lays out the
    // window again. Empty while the window has no rebar.
    std::function<void(int band, bool show)> showRebarBand;
    // The run files' paths; empty hooks give the document's Work folder files.
    std::function<std::string()> errorFilePath;
    std::function<std::string()> reportFilePath;
    // File Save of the main window, for the timed backup.
    std::function<void()> fileSave;
};

class CQuorvelView : public QAbstractScrollArea {
public:
    explicit CQuorvelView(QWidget* parent = nullptr);
    ~CQuorvelView() override;

    // Attaching the first document is the view's initial update.
    void SetDocument(CQuorvelDoc* doc);
    CQuorvelDoc* GetDocument() const { return doc_; }
    // On the first call only: loads the stratification options of the
    // current measurement system (the view accepts drops from construction).
    void OnInitialUpdate();
    ViewHooks& Hooks() { return hooks_; }
    // The timed backup: a period in milliseconds starts (or restarts) it, 0
    // stops it. Each tick saves the document as File Save does when it has
    // a name and unsaved changes. 0 while stopped.
    void SetBackupTimer(int periodMs);
    int BackupTimerPeriod() const;
    void OnBackupTimer();

    // The frame shows this text in its second status pane.
    std::function<void(const std::string&)> OnStatusText;
    const std::string& StatusText() const { return statusText_; }
    // "Page %d of %d" for a page of the shown file.
    std::string PageStatusText(int page) const;

    // ---- the shown file ----
    // Builds the page index of the file and makes it the view's file (no redraw).
    void LoadOutputFile(const std::string& path);
    const std::string& OutputFilePath() const { return outputFilePath_; }
    const OutputPageIndex& PageIndex() const { return index_; }
    int PageCount() const { return index_.PageCount(); }
    int LineCount() const { return index_.LineCount(); }
    int CurrentPage() const { return currentPage_; }
    // After a run: shows the error file when it holds more than 5 bytes or
    // errors were counted (with message 33067), else the report file.
    // runErrorCount is forced to 1 by a long error file. True: errors shown.
    bool ShowRunFiles(const std::string& errorPath, const std::string& reportPath, int& runErrorCount);
    // Shows a run file from its top and records whether it is the error file,
    // so View Errors and View Output alternate from it.
    void ShowOutputFile(const std::string& path, bool errors);
    // Shows nothing: no file, no pages to page through or print, View Errors
    // and View Output greyed, no page text.
    void ClearShownOutput();
    // The shown page's lines as drawn, and the error blocks of the last draw.
    OutputPageLines CurrentPageLines() const;
    const std::vector<QuorvelErrorBlock>& ErrorBlocks() const { return errorBlocks_; }

    // ---- drawing ----
    // Twips of one text line (font height and external leading), as measured at the last draw.
    int LineHeightTwips() const { return lineHeight_; }
    int ScreenFontHeightTwips() const;
    // Twips to pixels of this view's screen.
    double PixelsPerTwipX() const;
    double PixelsPerTwipY() const;

    // ---- commands ----
    void OnNextTable();
    void OnPrevTable();
    void OnViewErrors();
    void OnViewOutput();
    void OnSaveOutputAsAscii();
    // Where a print to a PDF file is proposed: the document's folder and
    // name (the document folder and "Quorvel" for an untitled document).
    std::string ProposedPdfPath() const;
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    // Runs a command of the view; false when the view does not carry it.
    bool OnViewCommand(int id);
    ViewCommandState UpdateViewCommand(int id) const;
    // The view's private messages (0x78); returns the message's result.
    long OnViewMessage(unsigned message, unsigned long wParam, long lParam);
    long OnClosePrintWindows();

    // ---- printing ----
    // Prints the pages of the printer's range (all when none is set), one per sheet.
    void PrintPages(QPrinter* printer);
    // Prints every page to a PDF file; false when it cannot be written.
    bool PrintToPdf(const std::string& path);
    // The printer that Print, Print Preview and Print Setup share, so a page
    // set-up holds for the next print.
    QPrinter& Printer();

    // ---- field and GIS programs ----
    // The exchange belongs to the view; the frame gives it the hooks that
    // reach the window (before or after it exists).
    void SetFieldExchangeHooks(FieldExchangeHooks hooks);
    CFieldProgramExchange& FieldExchange();
    // Mode 1 checks a text request, mode 0 carries it out; the answer code.
    int ExchangeWithFieldProgram(const std::string& request, int mode);

    // ---- error lines ----
    // The click at a point of the viewport: opens the error's plot, then marks it visited.
    void SelectErrorLine(const QPoint& viewportPoint);
    // Viewport pixels to twips of the page (y negative downwards).
    QPoint ViewportToTwips(const QPoint& viewportPoint) const;

    // ---- clipboard, drag and drop ----
    static QMimeData* CreateTextDataSource();
    // 1 when the data holds standard text (its contents are not used), else 0.
    static int ReadDroppedText(const QMimeData* data);
    // Drop answer: copy (1) with Ctrl held, move (2) without, none (0) without text.
    static int DragOverEffect(const QMimeData* data, bool controlHeld);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Draws one page at the painter's twip scale; topOffset is 0 on the
    // screen and 360 on paper. Builds the error blocks.
    void DrawPage(QPainter& painter, int page, int fontHeight, int topOffset, bool printing);
    void SetStatusText(const std::string& text);
    bool initialUpdateDone_ = false;
    void ScrollToTop();
    void UpdateScrollBars();
    // Pixels from the page's top to a line of the current page.
    int PageLineTop(int line) const;
    // Where the current page's next table below the view's top begins, in
    // pixels; -1 when the page holds none further or is scrolled to its end.
    int NextTableTopOnPage() const;
    void RefreshTitle();
    std::string RunFilePath(bool errors) const;
    // View Errors (true) or View Output (false).
    void ShowRunFile(bool errors);
    // The flags of the document, or the view's own while it has none.
    enum FlagId { kOutputShown, kErrorsShown, kClearOutputView, kSelfDragActive };
    int& Flag(FlagId which) const;

    CQuorvelDoc* doc_ = nullptr;
    ViewHooks hooks_;
    std::unique_ptr<QPrinter> printer_;
    FieldExchangeHooks fieldExchangeHooks_;
    CFieldProgramExchange* fieldExchange_ = nullptr;  // a child of the view
    QTimer* backupTimer_ = nullptr;                   // a child of the view
    std::string outputFilePath_;
    std::string lastProposedPdf_;
    OutputPageIndex index_;
    int currentPage_ = 0;
    int lineHeight_ = 0;
    int drawLineCount_ = 0;  // lines of the page last drawn on the screen
    std::vector<QuorvelErrorBlock> errorBlocks_;
    std::string statusText_;
    mutable int ownFlags_[4] = {0, 0, 0, 0};
    QPoint pressPoint_;
    bool dragStarted_ = false;
};
