// CQuorvelDoc::LaunchOutsideProgram and its tables. Every program is started
// through the process starter with an argument list: a placeholder value is
// never pasted into a command line, so its blanks, quotes or shell characters
// cannot split it or run anything.
#include "document/commands/OutsideProgramLauncher.h"

#include "core/PathHelpers.h"
#include "core/ProcessLaunch.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "document/file/DocumentFile.h"
#include "document/model/GridVocabulary.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "platform/Folders.h"
#include "platform/SettingsStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

namespace {

enum class LaunchKind {
    Slot,       // a launch slot's program and argument template
    Keyed,      // a utility program by file name, with the utility key
    Installed,  // a fixed path; tried first where this program's own install suggests
    PlainFirst, // a fixed path; tried first as written
    Document,   // a companion workbook through the office programs
    WebPage,
};

struct FixedProgram {
    int launchCase;
    LaunchKind kind;
    const char* program;  // a Windows path below "C:\Program Files", or a bare file name
    const char* argument; // a fixed argument; null for none
    int documentMode;     // the office document of a document case
};

#define QV_APPS "C:\\Program Files\\Ostrand Solutions Applications\\"
#define QV_OHA "C:\\Program Files\\OHA Orvast-Havrel Apps\\"

// Where the fixed programs are. The Windows paths are mapped below the
// program's root like every fixed path. Notepad's part, showing the contact
// text, is played by the desktop's handler for text files.
constexpr FixedProgram kFixedPrograms[] = {
    {5, LaunchKind::Keyed, "QVRegistryManager.exe", nullptr, 0},
    {6, LaunchKind::Keyed, "QVWayPointToShapeFile.exe", nullptr, 0},
    {7, LaunchKind::Keyed, "QVBatchPlotAllocator.exe", nullptr, 0},
    {8, LaunchKind::Keyed, "QVQuickPlotAllocator.exe", nullptr, 0},
    {25, LaunchKind::Keyed, "QVGeodatabasePlotAllocator.exe", nullptr, 0},
    {9, LaunchKind::Installed, QV_APPS "QV Tree Volume Calculator\\QVTreeVolumeCalculator.exe", nullptr, 0},
    {10, LaunchKind::Installed, QV_APPS "QV Tree Profile Developer\\QVTreeProfileDeveloper.exe", nullptr, 0},
    {11, LaunchKind::Installed, "C:\\Program Files\\PTAEDA 4.0\\PTAEDA4.exe", nullptr, 0},
    {12, LaunchKind::PlainFirst, QV_OHA "Cutover Loblolly\\CutoverLoblolly.exe", nullptr, 0},
    {13, LaunchKind::PlainFirst, QV_OHA "Cutover Slash\\CutoverSlash.exe", nullptr, 0},
    {14, LaunchKind::PlainFirst, QV_OHA "Natural Longleaf\\NaturalLongleaf.exe", nullptr, 0},
    {15, LaunchKind::Installed, QV_APPS "OHA PTAEDA Implementation\\PTAEDAImplementation.exe", nullptr, 0},
    {16, LaunchKind::Document, nullptr, nullptr, -1},
    {17, LaunchKind::Installed, QV_APPS "Old Field Loblolly\\OldFieldLoblolly.exe", nullptr, 0},
    {18, LaunchKind::Installed, QV_APPS "USFS PLOB\\PLOB.exe", nullptr, 0},
    {19, LaunchKind::PlainFirst, "C:\\Program Files\\Brisvik\\Management Systems\\BrisvikShell.exe", nullptr, 0},
    {20, LaunchKind::Installed, QV_APPS "QV Log Scale\\QVLogScale.exe", nullptr, 0},
    {21, LaunchKind::Installed, QV_APPS "QV Handheld Simulator\\QVHandheldSimulator.exe", nullptr, 0},
    {22, LaunchKind::Installed, QV_APPS "Yarrowby\\YarrowbyDotNet.exe", nullptr, 0},
    {23, LaunchKind::WebPage, "https://www.yarrowby-valuation.example/", nullptr, 0},
    {24, LaunchKind::Installed, QV_APPS "Yarrowby Legacy\\YarrowbyVB6.exe", nullptr, 0},
    {26, LaunchKind::Document, nullptr, nullptr, -2},
    {27, LaunchKind::Document, nullptr, nullptr, -3},
    {28, LaunchKind::Installed, "xdg-open", QV_APPS "Quorvel_x64\\Quorvel Contact Information.txt", 0},
    {29, LaunchKind::Document, nullptr, nullptr, -4},
    {30, LaunchKind::Installed, QV_APPS "Quorvel_x64\\QVSQLiteToAccess.exe", nullptr, 0},
};

#undef QV_APPS
#undef QV_OHA

// The slot a case starts: cases 0 to 4, 100 and 101 name theirs, and every
// case that is neither a slot nor a fixed program starts tool B.
int SlotOfCase(int launchCase) {
    if (launchCase >= 0 && launchCase <= 4) return launchCase;
    if (launchCase == 100) return MainFrameDocumentSettings::AuditSlot;
    if (launchCase == 101) return MainFrameDocumentSettings::GYSlot;
    return MainFrameDocumentSettings::ToolBSlot;
}

const FixedProgram* FixedProgramOfCase(int launchCase) {
    for (const FixedProgram& p : kFixedPrograms)
        if (p.launchCase == launchCase) return &p;
    return nullptr;
}

// Slots with an enabled setting; the two tool slots have none.
bool SlotHasEnabledSetting(int slot) {
    return slot != MainFrameDocumentSettings::ToolASlot && slot != MainFrameDocumentSettings::ToolBSlot;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string ProgramFileFolder() { return ProgramFolder.empty() ? GetProgramFolder() : ProgramFolder; }

// A program named by a bare file name is looked for in this program's own
// folder first, then where the system looks; a Windows path is mapped.
std::string ResolveProgram(const std::string& program) {
    if (program.find_first_of("/\\:") != std::string::npos) return MapWindowsPath(program);
    const std::string own = ProgramFileFolder() + "/" + program;
    return ::access(own.c_str(), X_OK) == 0 ? own : program;
}

bool Start(const std::string& program, const std::vector<std::string>& arguments) {
    if (program.empty()) return false;
    return GetProcessStarter().StartDetached(ResolveProgram(program), arguments);
}

// A Windows path with a drive becomes its mapped path; other arguments stay.
std::string MapPathArgument(const std::string& argument) {
    const bool drivePath = argument.size() >= 3 && argument[1] == ':' && (argument[2] == '\\' || argument[2] == '/');
    return drivePath ? MapWindowsPath(argument) : argument;
}

// A fixed path is tried in the 64-bit folder and in the 32-bit one, beginning
// with the 32-bit one when this program was installed there.
bool StartFixedProgram(const FixedProgram& p) {
    const bool from32BitFolder =
        p.kind == LaunchKind::Installed && Upper(ProgramFileFolder()).find("PROGRAM FILES (X86)") != std::string::npos;
    auto tryFolder = [&p](bool x86) {
        auto place = [x86](std::string path) {
            if (x86) ReplaceAll(path, "Program Files", "Program Files (x86)");
            return MapPathArgument(path);
        };
        std::vector<std::string> arguments;
        if (p.argument) arguments.push_back(place(p.argument));
        return Start(place(p.program), arguments);
    };
    return tryFolder(from32BitFolder) || tryFolder(!from32BitFolder);
}

// The Options command that sets a slot's program.
const char* SlotSettingCommand(int slot) {
    switch (slot) {
    case MainFrameDocumentSettings::ExportSlot: return "Export dll Launch Program";
    case MainFrameDocumentSettings::RDExportSlot: return "Raw Export dll Launch Program";
    case MainFrameDocumentSettings::AfterRunSlot: return "End of Run Launch Program";
    case MainFrameDocumentSettings::ToolASlot: return "Program Tool A Pathname";
    case MainFrameDocumentSettings::AuditSlot: return "Audit dll Launch Program";
    case MainFrameDocumentSettings::GYSlot: return "Growth and Yield Launch Program";
    default: return "Program Tool B Pathname";
    }
}

// A failed launch names the program and where it is set or looked for.
std::string SlotFailureText(int slot, const std::string& program) {
    std::string text = kMsgCouldNotLaunch;
    text += program.empty() ? std::string("\nNo program is set for this command.")
                            : "\nThe program \"" + program + "\" could not be started.";
    return text + "\nSet it with Options > " + SlotSettingCommand(slot) + ".";
}

std::string FixedFailureText(const FixedProgram& p) {
    std::string text = kMsgCouldNotLaunch;
    if (p.kind == LaunchKind::Keyed)
        return text + "\nThe program \"" + p.program + "\" was looked for in \"" + ProgramFileFolder() +
               "\" and on the PATH.";
    return text + "\nThe program was looked for at \"" + MapPathArgument(p.program) + "\".";
}

// The document a fixed program is to show, in either Program Files folder.
bool FixedDocumentInstalled(const FixedProgram& p) {
    for (bool x86 : {false, true}) {
        std::string path = p.argument;
        if (x86) ReplaceAll(path, "Program Files", "Program Files (x86)");
        if (::access(MapPathArgument(path).c_str(), R_OK) == 0) return true;
    }
    return false;
}

LaunchPlaceholderValues PlaceholderValues(const CQuorvelDoc& doc) {
    LaunchPlaceholderValues v;
    v.docPath = doc.GetPathName();
    v.modDir = ProgramFileFolder();
    v.workDir = doc.GetBaseFolder();
    v.dataDir = DocumentRoot;
    v.docDir = GetFolderPart(doc.GetPathName());
    v.lstMdb = CSettingsStore(SettingsScope::User).GetString("Options", "DBQ");
    v.userDir = ShellPersonal;
    v.sharedDir = CommonDocumentsFolder;
    v.appDir = ShellAppData;
    return v;
}

}  // namespace

std::vector<std::string> ExpandLaunchArguments(const std::string& argumentTemplate,
                                               const LaunchPlaceholderValues& values) {
    // The splitter reads its first word as a program name: give it one.
    std::vector<std::string> arguments = SplitCommandLine("x " + argumentTemplate);
    arguments.erase(arguments.begin());
    // In the order of LaunchPathPlaceholders.
    const std::string* const replacements[] = {&values.docPath, &values.modDir,  &values.workDir,
                                               &values.dataDir, &values.docDir,  &values.lstMdb,
                                               &values.userDir, &values.sharedDir, &values.appDir};
    static_assert(std::size(replacements) == LaunchPathPlaceholders.size());
    for (std::string& argument : arguments)
        for (std::size_t k = 0; k < LaunchPathPlaceholders.size(); ++k)
            ReplaceAll(argument, LaunchPathPlaceholders[k], TrimWhiteSpace(*replacements[k]));
    return arguments;
}

void CQuorvelDoc::LaunchOutsideProgram(int launchCase, int onlyWhenEnabled) {
    static const MainFrameDocumentSettings kNewFrame;
    const MainFrameDocumentSettings& frame = MainFrameSettings ? *MainFrameSettings : kNewFrame;

    if (const FixedProgram* fixed = FixedProgramOfCase(launchCase)) {
        switch (fixed->kind) {
        case LaunchKind::Document:
            OpenOfficeLinkDocumentCommand(fixed->documentMode, kMsgCouldNotLaunch);
            return;
        case LaunchKind::WebPage:
            OpenWithShell(fixed->program, 1);
            return;
        case LaunchKind::Keyed:
            if (!Start(fixed->program, {frame.UtilityKey})) QuietMessageBox(FixedFailureText(*fixed));
            return;
        default:
            // A program shown a document of ours (the contact text) needs that document.
            if (fixed->argument && !FixedDocumentInstalled(*fixed)) {
                QuietMessageBox(std::string(kMsgCouldNotLaunch) + "\n" +
                                MissingDocumentText(MapPathArgument(fixed->argument)));
                return;
            }
            if (!StartFixedProgram(*fixed)) QuietMessageBox(FixedFailureText(*fixed));
            return;
        }
    }

    const int slot = SlotOfCase(launchCase);
    const LaunchSlotSettings& settings = frame.LaunchSlots[static_cast<std::size_t>(slot)];
    if (onlyWhenEnabled == 1 && (!SlotHasEnabledSetting(slot) || settings.AutoLaunchEXE != 1)) return;
    // The program text is taken as it is; only the arguments are expanded.
    const std::string program = TrimWhiteSpace(settings.LaunchEXE);
    if (!Start(program, ExpandLaunchArguments(settings.LaunchCMD, PlaceholderValues(*this))))
        QuietMessageBox(SlotFailureText(slot, program));
}

int LaunchCommandCase(int commandId) {
    static constexpr std::pair<int, int> kCommands[] = {
        {32905, 0},   {32906, 1},   {32907, 2},   {32908, 3},   {32909, 4},   {40089, 100}, {40090, 101},
        {40178, 30},  {40058, 10},  {40057, 9},   {40056, 14},  {40053, 12},  {40054, 13},  {40059, 11},
        {40061, 15},  {40060, 16},  {40062, 17},  {40063, 18},  {40069, 19},  {40071, 20},  {40072, 21},
        {40120, 22},  {40122, 23},  {40124, 24},  {40144, 26},  {40148, 27},  {40155, 29},  {40147, 28},
    };
    for (const auto& [id, launchCase] : kCommands)
        if (id == commandId) return launchCase;
    return -1;
}

int LaunchCommandSlot(int commandId) {
    const int launchCase = LaunchCommandCase(commandId);
    const bool slotCase = (launchCase >= 0 && launchCase <= 4) || launchCase == 100 || launchCase == 101;
    return slotCase ? SlotOfCase(launchCase) : -1;
}

std::string BuildDateText(std::time_t modified) {
    std::tm local{};
    ::localtime_r(&modified, &local);
    char text[64];
    std::snprintf(text, sizeof text, "The build date is %d/%d/%d.", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900);
    return text;
}

void ShowBuildDate() {
    struct stat info {};
    const std::time_t modified = ::stat("/proc/self/exe", &info) == 0 ? info.st_mtime : std::time(nullptr);
    AfxMessageBox(BuildDateText(modified));
}
