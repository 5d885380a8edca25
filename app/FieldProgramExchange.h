#pragma once
// The exchange with field and GIS programs: the requests that arrive on the
// exchange socket (kinds 0, 1 and 2), the text-request grammar with its
// commands and plot references, and the plot-request timer. A text request
// is checked at once (its answer goes back to the sender) and carried out
// later from the event loop, on a copy of its own text.
//
// The pieces of other parts of the program come in through hooks, each
// optional: without one, the step it stands for is left out.
#include <QObject>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CQuorvelDoc;
class QTimer;

inline constexpr const char* kFieldProgramTitle = " - SoloOffice";
inline constexpr const char* kGisProgramTitle = " - ArcGis";
inline constexpr const char* kMsgResubmitPlot =
    "Please save edits of current plot and resubmitt the plot ID/Location from Solo.";
inline constexpr const char* kExchangeFileName = "X~QVDataXCHG~X.tmp";

// Sizes of the records.
inline constexpr std::size_t kMaxTextRequestBytes = 1023;
inline constexpr std::size_t kMenuRequestBytes = 32;
inline constexpr std::size_t kMenuReplyBytes = 18456;
inline constexpr std::size_t kMaxMenuDataBytes = 16384;
inline constexpr std::size_t kBatchJobBytes = 516;

// The identity a request gives an open entry form.
struct EntryFormUpdate {
    std::string PlotId, StratumId, CruiserId, AuxiliaryId, CustomData;
    double Latitude = 0.0, Longitude = 0.0;
};

struct FieldExchangeHooks {
    // The document's plot-entry loop.
    std::function<bool()> IsPlotEntryLoopActive;
    std::function<void(bool)> SetPlotEntryLoopActive;
    // Record indexes of the active plots whose ID is exactly plotId, all strata.
    std::function<std::vector<int>(const std::string& plotId)> FindPlotsById;
    // Opens plot number (index + 1) in the entry form; runs the entry of new plots.
    std::function<void(int plotNumber)> EditExistingPlot;
    std::function<void()> AddNewPlots;
    // Gives the open entry forms whose plot is update.PlotId the request's identity.
    std::function<void(const EntryFormUpdate& update)> UpdateOpenEntryForms;
    // Writes the document as an XML cruise file to doc.TextFile (mode 2); 1 on success.
    std::function<int(CQuorvelDoc& doc)> WriteCruiseXmlFile;
    // Raises a program window whose title holds the text; false when none is found.
    std::function<bool(const std::string& titleText)> RaiseWindowByTitle;
    std::function<void()> RaiseMainWindow;
    // Sends a command id to the main window (File Save, File New) and returns when it ran.
    std::function<void(int id)> SendFrameCommand;
    std::function<void(const std::string& path)> AddToRecentFiles;
    // The frame's current menu serialised; empty for a menu without items.
    std::function<std::string()> SerializeMenu;
    // The batch job of a kind-2 request (the /SERVER job).
    std::function<int(CQuorvelDoc& doc, long job, const std::string& first, const std::string& second)> RunBatchJob;
};

class CFieldProgramExchange : public QObject {
public:
    CFieldProgramExchange(FieldExchangeHooks hooks, QObject* parent = nullptr);
    ~CFieldProgramExchange() override;

    void SetDocument(CQuorvelDoc* doc) { m_doc = doc; }
    FieldExchangeHooks& Hooks() { return m_hooks; }

    // One request of the exchange socket. reply writes a frame back to the sender.
    std::int64_t OnCopyData(std::uint64_t kind, const std::string& bytes,
                            const std::function<void(std::uint64_t, const std::string&)>& reply);

    // Mode 1 checks, mode 0 carries out. Returns the answer code.
    int ExchangeWithFieldProgram(const std::string& request, int mode);
    // Carries out a checked text request (the queued second pass).
    void OnExchangeRequestMessage(const std::string& request);
    // Starts the plot-request timer for value.
    void OnPlotRequestMessage(int value);
    // The reply record of a menu request.
    std::string BuildMenuRequestReply(const std::string& menuData) const;

    // The state code of the document: 1, +1 named, +2 holding plots, +4 in plot entry.
    int ExchangeStateCode() const;

    // The plot-request timer's interval (tests shorten it).
    int PlotRequestIntervalMs = 2000;
    int PlotRequestValue = 0;
    // The last kind-1 requester's words.
    std::uint64_t RequesterWindow = 0;
    std::uint64_t RequesterWord = 0;
    std::uint32_t RequesterWord2 = 0;

private:
    int RunCommand(int number, const std::string& argument, int mode);
    int WriteExchangeFile();
    void OnPlotRequestTimer();

    FieldExchangeHooks m_hooks;
    CQuorvelDoc* m_doc = nullptr;
    QTimer* m_plotRequestTimer = nullptr;
};

// The exchange file's path in the user's runtime folder.
std::string ExchangeFilePath();
