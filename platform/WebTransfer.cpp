#include "platform/WebTransfer.h"

#include "platform/Secrets.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>

WebTransferState WebTransfer;

const char* const kStatusUnrecoverable = "OSTRQV9999:UE:Unrecoverable error.";
const char* const kStatusNoMatch = "OSTRQV1009:NM:No matching plot or tree records. Check plot Ids.";
const char* const kStatusOffline = "OSTRQV2000:SE:Server off line error. Operation can not be completed.";

namespace {

constexpr std::size_t kMaxStatusLine = 16383;

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::size_t AppendBytes(char* data, std::size_t size, std::size_t count, void* target) {
    auto* out = static_cast<std::string*>(target);
    out->append(data, size * count);
    return size * count;
}

// "host" or "scheme://host": the scheme (defaultScheme unless given) and the host.
void SplitServer(const std::string& server, const char* defaultScheme, std::string& scheme, std::string& host) {
    const auto sep = server.find("://");
    scheme = sep == std::string::npos ? defaultScheme : Lower(server.substr(0, sep));
    host = sep == std::string::npos ? server : server.substr(sep + 3);
    while (!host.empty() && host.back() == '/') host.pop_back();
}

std::string Url(const std::string& scheme, const std::string& host, std::uint16_t port, const std::string& path) {
    std::string url = scheme + "://" + host;
    if (port != 0) url += ":" + std::to_string(port);
    if (path.empty() || path[0] != '/') url += "/";
    return url + path;
}

// The scheme of an HTTP address typed without one: a password never goes
// out in the clear by default.
const char* DefaultHttpScheme(const std::string& password) { return password.empty() ? "http" : "https"; }

bool PasswordInClear(const std::string& scheme, const std::string& user, const std::string& password) {
    return scheme == "http" && !user.empty() && !password.empty();
}

void CommonOptions(CURL* curl, const WebTransferState& s) {
    // No file://, dict://, gopher:// or others, neither asked for nor by a redirect.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,ftp,ftps");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https,ftp,ftps");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(s.timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!s.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, s.caFile.c_str());
}

// One POST with the given headers; the reply body in reply. True when the
// exchange ended with status 200.
bool PerformPost(const WebTransferState& s, const std::string& url, const char* body, std::size_t length,
                 const std::vector<std::string>& headerLines, const std::string& user, const std::string& password,
                 const char* agent, std::string& reply) {
    // Basic credentials over plain http are readable by anyone on the way.
    if (PasswordInClear(url.substr(0, url.find("://")), user, password)) return false;
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    curl_slist* headers = nullptr;
    for (const std::string& h : headerLines) headers = curl_slist_append(headers, h.c_str());
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    headers = curl_slist_append(headers, "Expect:");
    CommonOptions(curl, s);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    if (agent) curl_easy_setopt(curl, CURLOPT_USERAGENT, agent);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body ? body : "");
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body ? length : 0));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendBytes);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    if (!user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
    }
    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return rc == CURLE_OK && status == 200;
}

int SendHttp(WebTransferState& s) {
    std::string scheme, host;
    const char* defaultScheme =
        DefaultHttpScheme(s.anonymous || s.userName.empty() ? std::string() : s.password);
    SplitServer(s.serverAddress, defaultScheme, scheme, host);
    // Port 80 is the setting's own default; with https chosen for the user it means https's port.
    const bool chosenHttps = s.serverAddress.find("://") == std::string::npos && scheme == "https";
    const std::uint16_t port = chosenHttps && s.httpPort == 80 ? 0 : s.httpPort;
    const std::string url = Url(scheme, host, port, s.objectPath + s.query);
    const bool capture = Upper(s.objectPath).find(".PHP") != std::string::npos;
    s.responseWritten = UserFileResult{};
    s.responseWritten.target = s.responseFile;
    if (capture) s.replyBytes.clear();

    std::string contentType = s.transferMethod == 1 ? "multipart/form-data" : "application/x-www-form-urlencoded";
    std::vector<std::string> headers{"Accept: " + contentType};
    if (s.transferMethod == 1 && !s.multipartBoundary.empty()) contentType += "; boundary=" + s.multipartBoundary;
    // A module library gets the body without a content type of its own.
    headers.push_back(s.moduleLibrary ? "Content-Type:" : "Content-Type: " + contentType);
    // An anonymous exchange sends no log-in, whatever is stored.
    const std::string user = s.anonymous ? std::string() : s.userName;
    const std::string password = s.anonymous ? std::string() : s.password;
    std::string reply;
    if (!PerformPost(s, url, reinterpret_cast<const char*>(s.body), s.bodyLength, headers, user, password, nullptr,
                     reply))
        return -1;

    s.responseWritten = WriteUserFileBytes(UserFileWriter::Download, s.responseFile, reply);
    if (!s.responseWritten.Ok()) return -1;
    if (capture) s.replyBytes.assign(reply.begin(), reply.end());
    return 0;
}

std::size_t ReadFromFile(char* buffer, std::size_t size, std::size_t count, void* source) {
    auto* in = static_cast<std::ifstream*>(source);
    in->read(buffer, static_cast<std::streamsize>(size * count));
    return static_cast<std::size_t>(in->gcount());
}

// One upload. With tls the whole session must run over TLS and the data
// channel is passive: this libcurl leaves an active data channel
// unprotected, so an active one would put the file on the wire in the clear.
CURLcode PerformFtp(WebTransferState& s, bool tls) {
    std::ifstream in(s.ftpLocalPath, std::ios::binary);
    if (!in) return CURLE_READ_ERROR;
    CURL* curl = curl_easy_init();
    if (!curl) return CURLE_FAILED_INIT;
    std::string scheme, host;
    SplitServer(s.serverAddress, "ftp", scheme, host);
    if (scheme != "ftp" && scheme != "ftps") scheme = "ftp";
    const std::string url = Url(scheme, host, s.ftpPort, s.ftpRemotePath);
    const std::string user = s.anonymous ? "anonymous" : s.userName;
    const std::string password = s.anonymous ? "anonymous" : s.password;
    CommonOptions(curl, s);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadFromFile);
    curl_easy_setopt(curl, CURLOPT_READDATA, &in);
    if (tls) {
        curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    } else {
        curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");  // active mode
    }
    curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR));
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    if (!user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
    }
    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return rc;
}

int SendFtp(WebTransferState& s) {
    // Plain only when the user chose it for this server; a server that
    // refuses TLS (AUTH TLS answered 500) is a failure, not a downgrade.
    return PerformFtp(s, s.plainFtp == 0) == CURLE_OK ? 0 : -1;
}

std::string WithoutLineBreaks(std::string s) {
    std::erase_if(s, [](char c) { return c == '\r' || c == '\n' || c == '\f'; });
    return s;
}

}  // namespace

int SendWebTransfer(const WebTransferNotify& notify) {
    InitCurlOnce();
    WebTransferState& s = WebTransfer;
    const bool ftp = s.transferMethod == 2;
    const int result = ftp ? SendFtp(s) : SendHttp(s);
    ForgetSecret(s.password);
    if (result != 0) ++s.failureCount;
    if (!ftp && notify) notify(s.failureCount, result);
    return result;
}

bool HttpSendsPasswordInClear(const std::string& serverAddress, const std::string& userName,
                              const std::string& password) {
    std::string scheme, host;
    SplitServer(serverAddress, DefaultHttpScheme(userName.empty() ? std::string() : password), scheme, host);
    return PasswordInClear(scheme, userName, password);
}

int PostDataServiceRequest() {
    InitCurlOnce();
    WebTransferState& s = WebTransfer;
    std::string server = s.serverAddress;
    server.erase(0, server.find_first_not_of(" \t"));
    server.erase(server.find_last_not_of(" \t") + 1);
    if (server.empty()) server = s.dataServiceDefaultHost;
    std::string scheme, host;
    SplitServer(server, DefaultHttpScheme(s.dataServiceUser.empty() ? std::string() : s.dataServicePassword), scheme,
                host);
    bool ok = !host.empty();
    std::string reply;
    if (ok) {
        const std::string url = Url(scheme, host, 0, s.objectPath + s.query);
        ok = PerformPost(s, url, s.dataServiceRequest.data(), s.dataServiceRequest.size(),
                         {"Accept: application/x-www-form-urlencoded",
                          "Content-Type: application/x-www-form-urlencoded"},
                         s.dataServiceUser, s.dataServicePassword, "OSTRQVPOST", reply);
    }
    const auto ff = reply.find('\f');
    ok = ok && ff != std::string::npos && ff <= kMaxStatusLine;
    if (ok) {
        s.statusLine = reply.substr(0, ff);
        s.replyBytes.assign(reply.begin() + static_cast<std::ptrdiff_t>(ff) + 1, reply.end());
    } else {
        ++s.failureCount;
        s.statusLine = std::string(kStatusOffline) + "\r\n";
        s.replyBytes.clear();
    }
    ParseDataServiceStatusLine();
    return 0;
}

void ParseDataServiceStatusLine() {
    WebTransferState& s = WebTransfer;
    const std::string& line = s.statusLine;
    int code = 0;
    bool answer = line.size() >= 14 && line.compare(0, 6, "OSTRQV") == 0;
    if (answer) {
        const std::string digits = line.substr(6, 4);
        answer = std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
        code = answer ? std::atoi(digits.c_str()) : 0;
        answer = answer && code >= 1 && code <= 999;
    }
    std::size_t first = answer ? line.find('>') : std::string::npos;
    if (answer && (first == std::string::npos || first < 14 || first + 1 >= line.size())) answer = false;
    if (answer) {
        const std::size_t second = line.find('>', first + 1);
        s.messageField = WithoutLineBreaks(line.substr(first + 1, second == std::string::npos ? std::string::npos
                                                                                           : second - first - 1));
        s.valueField = second == std::string::npos ? std::string() : WithoutLineBreaks(line.substr(second + 1));
        if (s.valueField.empty()) s.valueField = "0";
        s.statusCode = code;
    } else {
        s.messageField.clear();
        s.valueField = "0";
        if (code == 1009) {
            s.statusLine = kStatusNoMatch;
            s.statusCode = 3;
        } else {
            s.statusLine = kStatusUnrecoverable;
            s.statusCode = 9999;
        }
    }
    s.statusLine = WithoutLineBreaks(s.statusLine);
}

int SplitStatusFields(const std::string& buffer, int& code, std::string& kind, std::string& text) {
    const std::string head = buffer.substr(0, 16384);
    const auto c1 = head.find(':');
    const auto c2 = c1 == std::string::npos ? c1 : head.find(':', c1 + 1);
    const auto c3 = c2 == std::string::npos ? c2 : head.find(':', c2 + 1);
    if (c3 == std::string::npos) return 0;
    code = std::atoi(head.substr(0, c1).c_str());
    kind = head.substr(c1 + 1, c2 - c1 - 1);
    text = head.substr(c2 + 1, c3 - c2 - 1);
    return 1;
}
