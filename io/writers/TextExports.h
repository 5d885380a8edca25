#pragma once
// The commands that save the open cruise as text: the parameter and code file
// for a hand-held program (one command per program version), and the cruise
// as the readable listing, the ASCII import format or XML. Each asks for the
// target in a save dialog, writes it through a temporary file and replaces
// the chosen file only after a clean write.
#include <functional>
#include <string>

class CQuorvelDoc;

// The save dialog's starting folder: DocumentRoot with the sub-folder
// ("/Txt_Output" and the like), or DocumentRoot alone when InforceSubDirs is 0.
std::string ExportStartFolder(const char* subFolder);

// --- Code file export ---

// Export commands and their variants.
struct CodeExportCommand {
    int id;
    int variant;
    const char* defaultFileName;
};
inline constexpr CodeExportCommand kCodeExportCommands[10] = {
    {32778, 0, "QVCode.qvc"},           {32866, 1, "QVCodePro.qvc"},
    {32869, -2, "QVCodeVer2.qvc"},      {32870, -3, "QVCodeProVer2.qvc"},
    {32871, 2, "QVCodeHeavyVer2.qvc"},  {32872, 3, "QVCodeProHeavyVer2.qvc"},
    {32893, -4, "QVCodeVer4.qvc"},      {32894, -5, "QVCodeProVer4.qvc"},
    {32895, 4, "QVCodeHeavyVer4.qvc"},  {32896, 5, "QVCodeProHeavyVer4.qvc"},
};
// The command of a menu id; null for any other id.
const CodeExportCommand* FindCodeExportCommand(int id);
// Whether the command of the variant is enabled: never for the heavy-codes
// variants (2 to 5), otherwise while the settings are not locked.
bool IsCodeExportEnabled(int variant, int settingsLocked);

// What the export shows before its file dialog (the instructions dialog the
// interface layer provides). Without one installed nothing is shown.
class ExportInstructionsPresenter {
public:
    virtual ~ExportInstructionsPresenter() = default;
    virtual void ShowExportInstructions(int variant) = 0;
};
void SetExportInstructionsPresenter(ExportInstructionsPresenter* presenter);

// The body of the ten export commands.
void ExportCodeFile(CQuorvelDoc& doc, int variant);

// --- Save data in text format ---

// Menu ids of the three save kinds (1 listing, 2 ASCII import format, 3 XML).
inline constexpr int kSaveDataListingCommand = 32812;
inline constexpr int kSaveDataAsciiCommand = 32835;
inline constexpr int kSaveDataXmlCommand = 40012;
// Save kind of a menu id, 0 for any other id.
int SaveDataKindOfCommand(int id);

// The body of the three commands. requireSavedDocument is the view's check
// that the document has a file of its own (null: no check); a refusal ends
// the command.
void SaveDataInTextFormat(CQuorvelDoc& doc, int kind, const std::function<int()>& requireSavedDocument = {});

// --- Messages ---
inline constexpr unsigned kMsgCouldNotOpenAsciiPlotFile = 33124;  // "Could not open ASCII plot data file"
// The saves and the code export name a failed write with the import's message.
inline constexpr unsigned kMsgAsciiDataWriteFailed = 33123;  // "Error reading ASCII file"
inline constexpr const char* kMsgErrorWritingAsciiFile = "Error writing to ASCII file";
