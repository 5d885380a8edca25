#include "io/devices/WebUpload.h"

#include "core/PathHelpers.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "io/devices/DeviceFiles.h"
#include "platform/File.h"
#include "platform/Folders.h"
#include "platform/WebTransfer.h"

#include <cctype>
#include <cstdio>
#include <cstring>

const char* const kUploadNotice =
    "Web services for uploading qve/qvd files to a server and manageing large project will be available soon.";
const char* const kUploadDoneMessage = "File was transfered to the server.";
const char* const kUploadFailedMessage = "File transfer failed.";
const char* const kUploadClearPasswordMessage =
    "The upload server's address begins with http://, which would send the password in clear for anyone on the "
    "way to read. Change the address to https:// (or leave the password out) and upload again.";

namespace {

constexpr std::size_t kTrailerHead = 4096;
constexpr std::size_t kTrailerTail = 1024;
constexpr std::size_t kNameField = 260;
UploadCommandHooks g_hooks;

std::string Lowered(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool PutField(std::string& body, std::size_t offset, std::size_t width, const std::string& text) {
    if (text.size() >= width) return false;
    std::memcpy(&body[offset], text.data(), text.size());
    return true;
}

std::string Part(const std::string& boundary, const std::string& name, const std::string& value) {
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
}

}  // namespace

std::string UploadNameFor(const std::string& path, const std::string& completedFlag, bool* formatted) {
    std::string job, task, part, flag, extension;
    int type = 0;
    const bool ok = ParseExchangeFileName(path, &job, &task, &part, &flag, &extension, &type) > 0;
    if (formatted) *formatted = ok;
    if (ok) return job + "_" + task + "_" + part + "_" + completedFlag + Lowered(extension);
    std::string name = GetFileNamePart(path);
    return name.empty() ? path : name;
}

std::uint16_t UploadPortFromSetting(const std::string& text) {
    const std::string t = TrimWhiteSpace(text);
    if (t.empty() || t.size() > 5 || t.find_first_not_of("0123456789") != std::string::npos) return 0;
    const int port = std::stoi(t);
    return port >= 1 && port <= 65535 ? static_cast<std::uint16_t>(port) : 0;
}

UploadObject UploadObjectFor(const std::string& cgiFolder, const std::string& cgiModule, int method) {
    UploadObject object{"/" + cgiFolder + "/" + cgiModule, {}, false};
    const auto dot = cgiModule.rfind('.');
    if (dot != std::string::npos && EqualsNoCase(cgiModule.substr(dot + 1), "dll")) {
        object.query = method == 0 ? "?QuorvelDataFileUpload" : "?QuorvelDataFileUploadMPF";
        object.moduleLibrary = true;
    }
    return object;
}

std::string BuildBinaryTrailerBody(const std::string& uploadName, const std::string& cgiModule,
                                   const std::string& serverRoot, const std::string& fileBytes, int method) {
    std::string body(kTrailerHead + fileBytes.size() + kTrailerTail, '\0');
    bool ok = PutField(body, 0, 64, "BINARYTRAILERS=") && PutField(body, 64, kNameField, "QV_InvProjMgtCGI.dll") &&
              PutField(body, 324, kNameField, "QuorvelDataFileUpload") &&
              PutField(body, 584, kNameField, "QV_FILE_UPLOAD") && PutField(body, 844, 16, "2048") &&
              PutField(body, 860, 16, "4096") && PutField(body, 876, 16, "2048") &&
              PutField(body, 892, 16, std::to_string(fileBytes.size())) &&
              PutField(body, 2048, kNameField, uploadName) && PutField(body, 2308, kNameField, cgiModule) &&
              PutField(body, 2568, kNameField, serverRoot);
    if (!ok) return {};
    std::memcpy(&body[kTrailerHead], fileBytes.data(), fileBytes.size());
    if (method == 0) PutField(body, kTrailerHead + fileBytes.size(), kTrailerTail, "&submit1=Submit+Request");
    return body;
}

std::string BuildMultipartBody(const std::string& boundary, const std::string& uploadName,
                               const std::string& fileBytes) {
    return Part(boundary, "DllNamePath", "QV_InvProjMgtCGI.dll") +
           Part(boundary, "DllFunction", "QuorvelDataFileUploadMPF") + Part(boundary, "DllProcedure", "FILEUPLOAD") +
           Part(boundary, "ServerQV_InvProjMgtPath", "C:\\QuorvelInfo\\InvProjMgt") +
           Part(boundary, "UploadFileName", uploadName) + "--" + boundary +
           "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + uploadName +
           "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + fileBytes + "\r\n" +
           Part(boundary, "btnUpload", "StoreFile") + "--" + boundary + "--\r\n";
}

void SetUploadCommandHooks(UploadCommandHooks hooks) { g_hooks = std::move(hooks); }

void UploadProjectFile(CQuorvelDoc& doc, int kind) {
    QuietMessageBox(kUploadNotice, MB_OK);
    if (doc.IsModified()) doc.OnFileSave();
    if (kind == 2) {
        if (g_hooks.showDownloads) g_hooks.showDownloads();
        return;
    }
    if ((kind != 0 && kind != 1) || doc.GetPathName().empty() || doc.IsModified() || MainFrameSettings == nullptr)
        return;
    const std::string path = PromptForFileName(doc.GetPathName(), "File to upload to server",
                                               "qvd, qve or any(*.qvd;*.qve;*.*)\0*.qvd;*.qve;*.*\0\0", 1, nullptr, 1);
    if (path.empty()) return;

    bool formatted = false;
    UploadNameFor(path, "0", &formatted);
    std::string flag = "0";
    if (formatted) {
        if (QuietMessageBox("Is this task part completed?", MB_YESNO) == IDYES) flag = "1";
    } else if (QuietMessageBox("File name is not in Quorvel Project Management format. Upload to Unknowns directory?",
                               MB_YESNO) != IDYES) {
        return;
    }
    const std::string uploadName = UploadNameFor(path, flag, nullptr);
    std::string job;
    ParseExchangeFileName(path, &job, nullptr, nullptr, nullptr, nullptr, nullptr);

    const auto& s = MainFrameSettings->UploadServerSettings;
    using F = MainFrameDocumentSettings;
    WebTransferState& t = WebTransfer;
    t.serverAddress = s[F::UploadServerUrl];
    t.httpPort = UploadPortFromSetting(s[F::UploadHttpPort]);
    t.ftpPort = UploadPortFromSetting(s[F::UploadFtpPort]);
    t.anonymous = UpperAscii(s[F::UploadAnonymous]) == "YES" ? 1 : 0;
    t.plainFtp = MainFrameSettings->UploadPlainFtp != 0 ? 1 : 0;
    t.userName = t.anonymous ? std::string() : s[F::UploadUserName];
    // The password joins the transfer only as it is sent, which forgets it afterwards.
    static const std::string kNoPassword;
    const std::string& password = t.anonymous ? kNoPassword : s[F::UploadPassword];
    const std::string method = TrimWhiteSpace(s[F::UploadMethod]);
    t.transferMethod = method == "1" ? 1 : method == "2" ? 2 : 0;
    if (t.transferMethod != 2 && HttpSendsPasswordInClear(t.serverAddress, t.userName, password)) {
        QuietMessageBox(kUploadClearPasswordMessage, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    std::string rootName = GetFileNamePart(s[F::UploadServerRootFolder]);
    if (rootName.empty()) rootName = s[F::UploadServerRootFolder];

    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return;
    if (bytes.empty() && kind == 0) return;
    if (!bytes.empty()) QuietMessageBox("Go to FTP", MB_OK);

    std::string body;
    const UploadObject object = UploadObjectFor(s[F::UploadCgiFolder], s[F::UploadCgiModule], t.transferMethod);
    t.objectPath = object.path;
    t.query = object.query;
    t.moduleLibrary = object.moduleLibrary ? 1 : 0;
    if (t.transferMethod == 1) {
        t.multipartBoundary = NewUuidString();
        body = BuildMultipartBody(t.multipartBoundary, uploadName, bytes);
    } else if (t.transferMethod == 0) {
        body = BuildBinaryTrailerBody(uploadName, s[F::UploadCgiModule], s[F::UploadServerRootFolder], bytes, 0);
        if (body.empty() || body.size() > 0xFFFFFFFFull) {
            QuietMessageBox(kUploadFailedMessage, MB_OK);
            return;
        }
    } else {
        t.ftpRemotePath = "/" + rootName + "/" + (formatted ? job : std::string("Unknowns")) + "/" + uploadName;
        t.ftpLocalPath = path;
    }
    t.body = reinterpret_cast<const unsigned char*>(body.data());
    t.bodyLength = static_cast<std::uint32_t>(body.size());
    const std::string responseFolder = MapWindowsPath("C:\\QuorvelInfo\\Temp");
    CreateDirectoryPath(responseFolder);
    t.responseFile = responseFolder + "/" + NewUuidString() + ".bin";

    t.password = password;
    const int result = SendWebTransfer();
    t.body = nullptr;
    t.bodyLength = 0;
    CFile::Remove(t.responseFile);
    QuietMessageBox(result == 0 ? kUploadDoneMessage : kUploadFailedMessage, MB_OK);
}
