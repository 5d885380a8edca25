#include "app/QuorvelView.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMimeData>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "core/QuietMessageBox.h"
#include "core/RunFiles.h"
#include "core/gui/GuiText.h"
#include "document/commands/dialogs/OptionDialogs.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "io/writers/RunTablesCopy.h"

QWidget* PrintEntryForm = nullptr;
QWidget* PrintStumpEntryForm = nullptr;
QWidget* PlotInfoGridWindow = nullptr;

namespace {

// The scroll sizes of an empty view, in twips.
constexpr int kTotalWidthTwips = 12960;
constexpr int kEmptyTotalHeightTwips = 15120;
constexpr int kStringErrorsDetected = 33067;

QFont OutputFont(int height) {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setWeight(QFont::Normal);
    font.setPixelSize(height < 0 ? -height : height);
    return font;
}

// Control characters (the form feed that begins a first page, a carriage
// return before the line feed) have no glyph worth drawing.
QString DrawableText(const std::string& line) {
    std::string text;
    text.reserve(line.size());
    for (char c : line) {
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') text.push_back(c);
    }
    return ToWidgetText(text);
}

void DestroyWindow(QWidget*& window) {
    if (!window) return;
    window->hide();
    window->deleteLater();  // the window may be the one sending the message
    window = nullptr;
}

}  // namespace

CQuorvelView::CQuorvelView(QWidget* parent) : QAbstractScrollArea(parent) {
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    UpdateScrollBars();
    // A new text density moves the page: start again at its top left.
    OutputViewDensityChanged = [this] {
        UpdateScrollBars();
        ScrollToTop();
        viewport()->repaint();
    };
}

CQuorvelView::~CQuorvelView() {
    OutputViewDensityChanged = nullptr;
    for (QWidget** window : {&PrintEntryForm, &PrintStumpEntryForm, &PlotInfoGridWindow}) {
        delete *window;
        *window = nullptr;
    }
}

int& CQuorvelView::Flag(FlagId which) const {
    if (doc_) {
        switch (which) {
            case kOutputShown: return doc_->OutputShown;
            case kErrorsShown: return doc_->ErrorsShown;
            case kClearOutputView: return doc_->ClearOutputView;
            default: return doc_->SelfDragActive;
        }
    }
    return ownFlags_[which];
}

// ---- the shown file ----

void CQuorvelView::LoadOutputFile(const std::string& path) {
    if (path.size() > static_cast<std::size_t>(kOutputPathCapacity)) {
        // Longer than the view keeps: shown as a file that cannot be opened.
        outputFilePath_.clear();
        index_.Clear();
        return;
    }
    outputFilePath_ = path;
    switch (index_.Load(path)) {
        case OutputPageIndex::LoadResult::Loaded:
        case OutputPageIndex::LoadResult::LimitReached:
            // A load stopped at a limit may have fewer pages than the one shown.
            currentPage_ = 1;
            break;
        case OutputPageIndex::LoadResult::NotOpened:
            break;
    }
}

bool CQuorvelView::ShowRunFiles(const std::string& errorPath, const std::string& reportPath, int& runErrorCount) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(errorPath, ec);
    if (!ec && size > 5) runErrorCount = 1;
    LoadOutputFile(errorPath);
    const bool errors = runErrorCount >= 1;
    if (!errors) {
        LoadOutputFile(reportPath);
    } else {
        QuietMessageBoxId(kStringErrorsDetected);
        Flag(kErrorsShown) = 1;
    }
    // The run's files replace what the view showed; a new document's pending
    // clear must not take them away at the next draw.
    Flag(kClearOutputView) = 0;
    ScrollToTop();
    viewport()->update();
    return errors;
}

OutputPageLines CQuorvelView::CurrentPageLines() const {
    const OutputPageEntry* page = index_.Page(currentPage_);
    if (outputFilePath_.empty() || !page) return {};
    return ReadPageLines(outputFilePath_, *page);
}

std::string CQuorvelView::RunFilePath(bool errors) const {
    const auto& hook = errors ? hooks_.errorFilePath : hooks_.reportFilePath;
    if (hook) return hook();
    if (!doc_) return {};
    return doc_->WorkFilePath(errors ? run_files::kErrors : run_files::kReport);
}

// ---- drawing ----

int CQuorvelView::ScreenFontHeightTwips() const {
    return ScreenFontHeight(MainFrameSettings ? MainFrameSettings->DispCharPerInch : 10);
}

double CQuorvelView::PixelsPerTwipX() const { return viewport()->logicalDpiX() / 1440.0; }
double CQuorvelView::PixelsPerTwipY() const { return viewport()->logicalDpiY() / 1440.0; }

void CQuorvelView::SetStatusText(const std::string& text) {
    statusText_ = text;
    if (OnStatusText) OnStatusText(text);
}

void CQuorvelView::RefreshTitle() {
    if (!MainFrameSettings || !MainFrameSettings->ExtraMenuItems || !doc_) return;
    QWidget* frame = window();
    if (frame == this) return;
    const std::string title = RefreshedWindowTitle(FromWidgetText(frame->windowTitle()), doc_->TemplatePath);
    if (ToWidgetText(title) != frame->windowTitle()) frame->setWindowTitle(ToWidgetText(title));
}

void CQuorvelView::paintEvent(QPaintEvent*) {
    SetStatusText("");
    RefreshTitle();
    if (Flag(kClearOutputView) == 1) {
        ClearShownOutput();
        return;
    }
    if (outputFilePath_.empty()) return;
    if (std::FILE* probe = std::fopen(outputFilePath_.c_str(), "rb")) {
        std::fclose(probe);
    } else {
        return;
    }
    QPainter painter(viewport());
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    painter.scale(PixelsPerTwipX(), PixelsPerTwipY());
    DrawPage(painter, currentPage_, ScreenFontHeightTwips(), 0, false);
}

std::string CQuorvelView::PageStatusText(int page) const {
    char status[64];
    std::snprintf(status, sizeof status, "Page %d of %d", PageCount() == 0 ? 0 : page, PageCount());
    return status;
}

void CQuorvelView::DrawPage(QPainter& painter, int page, int fontHeight, int topOffset, bool printing) {
    SetStatusText(PageStatusText(page));

    const QFont font = OutputFont(fontHeight);
    const QFontMetrics metrics(font);
    lineHeight_ = metrics.height() + metrics.leading();
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::Text));

    const OutputPageEntry* entry = index_.Page(page);
    OutputPageLines lines;
    int lineCount = 0;
    if (entry) {
        lines = ReadPageLines(outputFilePath_, *entry, printing ? index_.LineCount() : -1);
        lineCount = entry->endLine - entry->firstLine;
    }
    if (!printing) {
        drawLineCount_ = lineCount;
        UpdateScrollBars();
    }

    errorBlocks_.clear();
    if (Flag(kOutputShown) == 0) errorBlocks_ = BuildErrorBlocks(lines, lineCount, lineHeight_, topOffset);

    for (std::size_t i = 0; i < lines.lines.size(); ++i) {
        const int top = static_cast<int>(i) * lineHeight_ + topOffset;
        painter.drawText(kTextLeft, top + metrics.ascent(), DrawableText(lines.lines[i]));
    }
}

void CQuorvelView::UpdateScrollBars() {
    const int heightTwips =
        (outputFilePath_.empty() || lineHeight_ == 0) ? kEmptyTotalHeightTwips : lineHeight_ * (drawLineCount_ + 5);
    const int width = static_cast<int>(kTotalWidthTwips * PixelsPerTwipX());
    const int height = static_cast<int>(heightTwips * PixelsPerTwipY());
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, width - view.width()));
    horizontalScrollBar()->setPageStep(std::max(1, width / 2));
    horizontalScrollBar()->setSingleStep(std::max(1, width / 10));
    verticalScrollBar()->setRange(0, std::max(0, height - view.height()));
    verticalScrollBar()->setPageStep(std::max(1, height / 2));
    verticalScrollBar()->setSingleStep(std::max(1, height / 10));
}

void CQuorvelView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CQuorvelView::ScrollToTop() {
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

// ---- paging and the view-file commands ----

int CQuorvelView::PageLineTop(int line) const {
    return static_cast<int>(line * lineHeight_ * PixelsPerTwipY());
}

int CQuorvelView::NextTableTopOnPage() const {
    const OutputPageEntry* entry = index_.Page(currentPage_);
    const QScrollBar* v = verticalScrollBar();
    if (entry == nullptr || lineHeight_ <= 0 || v->value() >= v->maximum()) return -1;
    for (const std::int32_t line : entry->laterTables)
        if (PageLineTop(line) > v->value()) return PageLineTop(line);
    return -1;
}

// A page that holds several tables is paged table by table: Next Table
// scrolls to the page's next table while the page goes on below, and turns
// the page after its last one.
void CQuorvelView::OnNextTable() {
    if (const int top = NextTableTopOnPage(); top >= 0) {
        verticalScrollBar()->setValue(std::min(top, verticalScrollBar()->maximum()));
        viewport()->repaint();
        return;
    }
    if (currentPage_ >= PageCount()) return;
    ++currentPage_;
    ScrollToTop();
    viewport()->repaint();
}

// Prev Table goes back to the table above on the page (its first at the
// page's top), then to the last table of the page before.
void CQuorvelView::OnPrevTable() {
    QScrollBar* v = verticalScrollBar();
    const OutputPageEntry* entry = index_.Page(currentPage_);
    if (entry != nullptr && v->value() > 0) {
        int target = 0;
        for (const std::int32_t line : entry->laterTables)
            if (PageLineTop(line) < v->value()) target = PageLineTop(line);
        v->setValue(target);
        viewport()->repaint();
        return;
    }
    if (currentPage_ <= 1) return;
    --currentPage_;
    ScrollToTop();
    const OutputPageEntry* previous = index_.Page(currentPage_);
    if (previous != nullptr && !previous->laterTables.empty() && lineHeight_ > 0) {
        // The scroll range of the page before is known before it is drawn.
        drawLineCount_ = previous->endLine - previous->firstLine;
        UpdateScrollBars();
        v->setValue(std::min(PageLineTop(previous->laterTables.back()), v->maximum()));
    }
    viewport()->repaint();
}

void CQuorvelView::OnViewErrors() { ShowRunFile(true); }

void CQuorvelView::OnViewOutput() { ShowRunFile(false); }

void CQuorvelView::ShowRunFile(bool errors) { ShowOutputFile(RunFilePath(errors), errors); }

void CQuorvelView::ShowOutputFile(const std::string& path, bool errors) {
    LoadOutputFile(path);
    Flag(kOutputShown) = errors ? 0 : 1;
    Flag(kErrorsShown) = errors ? 1 : 0;
    Flag(kClearOutputView) = 0;
    ScrollToTop();
    viewport()->repaint();
}

void CQuorvelView::ClearShownOutput() {
    outputFilePath_.clear();
    index_.Clear();
    currentPage_ = 1;
    drawLineCount_ = 0;
    errorBlocks_.clear();
    Flag(kOutputShown) = 0;
    Flag(kErrorsShown) = 0;
    Flag(kClearOutputView) = 0;
    SetStatusText("");
    ScrollToTop();
    UpdateScrollBars();
    viewport()->update();
}

void CQuorvelView::OnSaveOutputAsAscii() { CopyRunTablesToTextFile(doc_, outputFilePath_); }

// ---- printing ----

void CQuorvelView::PrintPages(QPrinter* printer) {
    if (PageCount() == 0) return;
    int from = printer->fromPage();
    int to = printer->toPage();
    if (from <= 0) from = 1;
    if (to <= 0 || to > PageCount()) to = PageCount();
    QPainter painter;
    if (!painter.begin(printer)) return;
    const double scaleX = printer->resolution() / 1440.0;
    painter.scale(scaleX, scaleX);
    for (int page = from; page <= to; ++page) {
        if (page > from) printer->newPage();
        DrawPage(painter, page, kPrinterFontHeight, kPrintTopOffset, true);
    }
    painter.end();
    // The screen's line height and blocks come back with the next draw.
    viewport()->update();
}

bool CQuorvelView::PrintToPdf(const std::string& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(ToWidgetText(path));
    printer.setPageOrientation(QPageLayout::Portrait);
    if (PageCount() == 0) return false;
    PrintPages(&printer);
    std::error_code ec;
    return std::filesystem::file_size(path, ec) > 0 && !ec;
}

QPrinter& CQuorvelView::Printer() {
    if (printer_ == nullptr) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

std::string CQuorvelView::ProposedPdfPath() const {
    const std::string path = doc_ ? doc_->GetPathName() : std::string();
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? CQuorvelDoc::DocumentFolder() : path.substr(0, slash);
    std::string name = slash == std::string::npos ? std::string("Quorvel") : path.substr(slash + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    return (folder.empty() ? std::string(".") : folder) + "/" + name + ".pdf";
}

void CQuorvelView::OnFilePrint() {
    QPrinter& printer = Printer();
    // Without a printer the report goes to a PDF file, proposed beside the
    // document rather than in the home folder.
    if (QPrinterInfo::availablePrinterNames().isEmpty() &&
        (printer.outputFileName().isEmpty() || printer.outputFileName() == ToWidgetText(lastProposedPdf_))) {
        lastProposedPdf_ = ProposedPdfPath();
        printer.setOutputFileName(ToWidgetText(lastProposedPdf_));
    }
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, std::max(1, PageCount()));
    if (dialog.exec() != QDialog::Accepted) return;
    PrintPages(&printer);
}

void CQuorvelView::OnFilePrintPreview() {
    QPrinter& printer = Printer();
    printer.setFromTo(1, std::max(1, PageCount()));
    QPrintPreviewDialog preview(&printer, this);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, this,
                     [this](QPrinter* p) { PrintPages(p); });
    preview.exec();
}

// ---- keys ----

void CQuorvelView::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // An arrow moves a tenth of the page's whole size, the scroll bars' line step.
    const int tenthX = h->singleStep();
    const int tenthY = v->singleStep();
    switch (event->key()) {
        case Qt::Key_Left: h->setValue(h->value() - tenthX); return;
        case Qt::Key_Right: h->setValue(h->value() + tenthX); return;
        case Qt::Key_Up: v->setValue(v->value() - tenthY); return;
        case Qt::Key_Down: v->setValue(v->value() + tenthY); return;
        case Qt::Key_PageDown: OnNextTable(); return;
        case Qt::Key_PageUp: OnPrevTable(); return;
        default: break;
    }
    if (ctrl && event->key() == Qt::Key_D) return OnNextTable();
    if (ctrl && event->key() == Qt::Key_U) return OnPrevTable();
    if (ctrl && event->key() == Qt::Key_P) return OnFilePrint();
    if ((ctrl && event->key() == Qt::Key_C) || (ctrl && event->key() == Qt::Key_Insert)) return OnEditCopy();
    if ((ctrl && event->key() == Qt::Key_X) || (shift && event->key() == Qt::Key_Delete)) return OnEditCut();
    if ((ctrl && event->key() == Qt::Key_V) || (shift && event->key() == Qt::Key_Insert)) return OnEditPaste();
    QAbstractScrollArea::keyPressEvent(event);
}

// ---- error lines ----

QPoint CQuorvelView::ViewportToTwips(const QPoint& p) const {
    const double x = (p.x() + horizontalScrollBar()->value()) / PixelsPerTwipX();
    const double y = (p.y() + verticalScrollBar()->value()) / PixelsPerTwipY();
    return QPoint(static_cast<int>(x), -static_cast<int>(y));
}

void CQuorvelView::SelectErrorLine(const QPoint& viewportPoint) {
    if (Flag(kOutputShown) == 1) return;
    const QPoint twips = ViewportToTwips(viewportPoint);
    QuorvelErrorBlock block;
    if (!HitTestErrorBlock(block, errorBlocks_, twips.x(), twips.y()) || block.plot <= 0) return;
    if (hooks_.editPlotsInEntryForm) hooks_.editPlotsInEntryForm(0, block.plot, 0, block.page, block.record);
    if (MarkErrorLineVisited(outputFilePath_, block.fileOffset)) viewport()->update();
}

void CQuorvelView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    pressPoint_ = event->position().toPoint();
    dragStarted_ = false;
}

// A press that moves offers the placeholder text to drag; a drop on the view
// itself does nothing, and the press still selects the error under it.
void CQuorvelView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || dragStarted_) return;
    if ((event->position().toPoint() - pressPoint_).manhattanLength() < QApplication::startDragDistance()) return;
    dragStarted_ = true;
    auto* drag = new QDrag(this);
    drag->setMimeData(CreateTextDataSource());
    Flag(kSelfDragActive) = 1;
    drag->exec(Qt::CopyAction | Qt::MoveAction);
    Flag(kSelfDragActive) = 0;
    SelectErrorLine(pressPoint_);
}

void CQuorvelView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseReleaseEvent(event);
    if (!dragStarted_) SelectErrorLine(pressPoint_);
    dragStarted_ = false;
}

// ---- clipboard, drag and drop ----

QMimeData* CQuorvelView::CreateTextDataSource() {
    auto* data = new QMimeData;
    data->setText(QString::fromLatin1(kViewPlaceholderText));
    return data;
}

int CQuorvelView::ReadDroppedText(const QMimeData* data) { return data && data->hasText() ? 1 : 0; }

int CQuorvelView::DragOverEffect(const QMimeData* data, bool controlHeld) {
    if (!ReadDroppedText(data)) return 0;
    return controlHeld ? 1 : 2;
}

void CQuorvelView::OnEditCopy() { QApplication::clipboard()->setMimeData(CreateTextDataSource()); }

// Cut offers the same text and removes nothing: the view holds no selection.
void CQuorvelView::OnEditCut() { OnEditCopy(); }

void CQuorvelView::OnEditPaste() {
    ReadDroppedText(QApplication::clipboard()->mimeData());
    if (doc_) doc_->SetModifiedFlag();
    viewport()->update();
}

void CQuorvelView::dragEnterEvent(QDragEnterEvent* event) {
    if (ReadDroppedText(event->mimeData())) event->acceptProposedAction();
}

void CQuorvelView::dragMoveEvent(QDragMoveEvent* event) {
    const int effect = DragOverEffect(event->mimeData(), event->modifiers() & Qt::ControlModifier);
    if (effect == 0) return event->ignore();
    event->setDropAction(effect == 1 ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
}

void CQuorvelView::dropEvent(QDropEvent* event) {
    if (Flag(kSelfDragActive) == 1) {
        // Dropped on itself: accepted, nothing to do.
        Flag(kSelfDragActive) = 0;
        event->accept();
        return;
    }
    if (ReadDroppedText(event->mimeData())) event->acceptProposedAction();
}

// ---- messages ----

long CQuorvelView::OnClosePrintWindows() {
    DestroyWindow(PrintEntryForm);
    DestroyWindow(PrintStumpEntryForm);
    DestroyWindow(PlotInfoGridWindow);
    return 0;
}

long CQuorvelView::OnViewMessage(unsigned message, unsigned long, long) {
    if (message == kClosePrintWindowsMessage) return OnClosePrintWindows();
    return 0;
}

// ---- field and GIS programs ----

void CQuorvelView::SetDocument(CQuorvelDoc* doc) {
    doc_ = doc;
    if (doc != nullptr) OnInitialUpdate();
    if (fieldExchange_ != nullptr) fieldExchange_->SetDocument(doc);
}

void CQuorvelView::OnInitialUpdate() {
    if (initialUpdateDone_) return;
    initialUpdateDone_ = true;
    LoadStratifyOptions();
}

void CQuorvelView::SetBackupTimer(int periodMs) {
    if (periodMs <= 0) {
        if (backupTimer_ != nullptr) backupTimer_->stop();
        return;
    }
    if (backupTimer_ == nullptr) {
        backupTimer_ = new QTimer(this);
        connect(backupTimer_, &QTimer::timeout, this, [this] { OnBackupTimer(); });
    }
    backupTimer_->start(periodMs);
}

int CQuorvelView::BackupTimerPeriod() const {
    return backupTimer_ != nullptr && backupTimer_->isActive() ? backupTimer_->interval() : 0;
}

void CQuorvelView::OnBackupTimer() {
    if (doc_ == nullptr || doc_->GetPathName().empty() || !doc_->IsModified() || !hooks_.fileSave) return;
    hooks_.fileSave();
}

void CQuorvelView::SetFieldExchangeHooks(FieldExchangeHooks hooks) {
    if (fieldExchange_ != nullptr)
        fieldExchange_->Hooks() = std::move(hooks);
    else
        fieldExchangeHooks_ = std::move(hooks);
}

CFieldProgramExchange& CQuorvelView::FieldExchange() {
    if (fieldExchange_ == nullptr) {
        fieldExchange_ = new CFieldProgramExchange(std::move(fieldExchangeHooks_), this);
        fieldExchangeHooks_ = {};
    }
    fieldExchange_->SetDocument(doc_);
    return *fieldExchange_;
}

int CQuorvelView::ExchangeWithFieldProgram(const std::string& request, int mode) {
    return FieldExchange().ExchangeWithFieldProgram(request, mode);
}
