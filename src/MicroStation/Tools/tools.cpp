/*
 * Holds what the element tools share: masking passwords in text, mailing a crash report, testing a
 * pattern, and forwarding calls to two function tables registered from outside. The tables are
 * kept as plain pointers, so a registered one must stay alive while it is set; until then the
 * forwarding functions do nothing or report failure. A crash report goes from the exported
 * configuration through tools_maskSecrets into a temporary file, then a masked and shortened body
 * is shown and mailed. The pattern test leaves its verdict in gSettings.Result as well as
 * returning it.
 */
#include "tools.h"

#include "comSymb.h"
#include "mainSettings.h"
#include "tlConv.h"
#include "tlDgnFile.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "errorMsg.h"
#include "featureTable.h"
#include "kvMAPI.h"
#include "kvRegex.h"
#include "msDialog.h"
#include "tlConfig.h"
#include "tlFile.h"
#include "tlStringMatch.h"
#include "tlTChar.h"

namespace {
// Has a fixed length, so the masked text does not tell how long the password was.
constexpr const char* MASK = "*****";

// The word must be given in lower case, because only the characters of the text are lowered. A
// text that ends inside the word does not match.
bool startsWithNoCase(const std::string& text, size_t at, const char* word)
{
    for (size_t i = 0; word[i]; ++i)
        if (at + i >= text.size() || std::tolower(static_cast<unsigned char>(text[at + i])) != word[i])
            return false;
    return true;
}

// A letter or digit in front means the word is the tail of a longer name: "mypwd=" is no item, but
// "DB_PWD=" is one, since "_" is neither.
bool isItemStart(const std::string& text, size_t at)
{
    return at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]));
}

// The value of a PWD= or Password= item runs to the next ";", quote or line end.
std::string maskPasswordItems(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        size_t word = startsWithNoCase(text, i, "pwd=") ? 4 : startsWithNoCase(text, i, "password=") ? 9 : 0;
        if (!word || !isItemStart(text, i)) {
            out += text[i++];
            continue;
        }
        // The name is copied as written and only the value is replaced: in "PWD=abc;x" the value
        // runs from 4 to 7, which gives "PWD=*****;x". The delimiter stays at i and is copied by
        // the next pass.
        out.append(text, i, word);
        i += word;
        size_t end = text.find_first_of(";\"'\r\n", i);
        end = end == std::string::npos ? text.size() : end;
        // An empty value gets no mask, so the report still shows that nothing was set.
        if (end > i)
            out += MASK;
        i = end;
    }
    return out;
}

// The password of a user:password@host address.
std::string maskAddressPasswords(const std::string& text)
{
    std::string out = text;
    for (size_t at = out.find('@'); at != std::string::npos; at = out.find('@', at + 1)) {
        size_t start = at;
        while (start > 0 && !std::strchr(" \t\r\n;=\"'/\\@", out[start - 1]))
            --start;
        size_t colon = out.find(':', start);
        // Skips an "@" with no colon before it, with no user name or with an empty password.
        if (colon == std::string::npos || colon >= at || colon == start || colon + 1 == at)
            continue;
        out.replace(colon + 1, at - colon - 1, MASK);
        // The replacement can change the length, so at is set to the new place of the "@":
        // "joe:xyz@host" has it at 7, "joe:*****@host" at 9. Searching on from the old index could
        // miss or repeat an address.
        at = colon + 1 + std::strlen(MASK);
    }
    return out;
}

std::string configValue(const TChar* name)
{
    TChar value[256] = {};
    tlConfig_getString(name, value, 255);
    return tlConv_toNarrow(value);
}

// The plug-in's variables, masked, into a new temporary .cfg file.
bool writeConfiguration(TChar* path)
{
    if (tlFile_getTemporaryFilename(path, nullptr, u"cfg") != 0)
        return false;
    TChar second[512] = {};
    if (tlFile_getTemporaryFilename(second, nullptr, u"cfg") != 0)
        return false;
    std::string text;
    for (const auto& [file, filter] : {std::pair<const TChar*, const TChar*>{path, u"TRELVAMOND_*"},
                                       std::pair<const TChar*, const TChar*>{second, u"_TRELVAMOND_*"}}) {
        // A subset that cannot be exported is left out, and the report goes on with the other one.
        if (tlConfig_outputSubset(file, filter, nullptr, TLSTRING_WILDCARD_LEVEL_FILENAME, false, true, true) != 0)
            continue;
        std::ifstream in(tlConv_toNarrow(file), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        text += content.str();
    }
    tlFile_remove(second, 0, false, nullptr, nullptr);
    // The first subset was exported to path itself, so the file is truncated and replaced by the
    // joined, masked text.
    std::ofstream(tlConv_toNarrow(path), std::ios::binary | std::ios::trunc) << tools_maskSecrets(text);
    return true;
}
}  // namespace

namespace {
const Tools_ConformRun* conformRun = nullptr;  // set by the Conform area when the plug-in is loaded
}  // namespace

void tools_setConformRun(const Tools_ConformRun* run) { conformRun = run; }

void tools_stopPresentation(bool clearSelection)
{
    if (conformRun)
        conformRun->stop(clearSelection);
}

void tools_presentElement(UInt64 elementId, DgnModelRef* model, UInt32 headerFilePos, int keepAliveDialogId)
{
    if (conformRun)
        conformRun->present(elementId, model, headerFilePos, keepAliveDialogId);
}

void tools_showConformText(const TChar* text)
{
    if (conformRun)
        conformRun->showText(text);
}

void tools_refreshConformCandidates()
{
    if (conformRun)
        conformRun->refreshCandidates();
}

bool tools_allowFeatureEdit()
{
    return (gSettings.userProfile.privileges & USERPRIV_MODIFY_STANDARD) != 0 && !featureTable_editorOpenedReadOnly();
}

namespace {
const Tools_ReportViewer* reportViewer = nullptr;
}  // namespace

void tools_setReportViewer(const Tools_ReportViewer* viewer) { reportViewer = viewer; }

bool tools_reportViewerOpen() { return reportViewer && reportViewer->find(); }

bool tools_isReportViewer(const MSDialog* dialog)
{
    // Compares ids only, so this holds for a dialog of that id without asking whether the viewer
    // is open.
    return reportViewer && dialog && dialog->dialogId == reportViewer->dialogId;
}

int tools_getReportFindRow(ConformFindReportRow* out)
{
    return reportViewer ? reportViewer->findRow(out) : TLLIB_ERROR;
}

void tools_updateReportViewer()
{
    if (MSDialog* viewer = reportViewer ? reportViewer->find() : nullptr)
        reportViewer->update(viewer);
}

// The address pass runs on the result of the item pass: "pwd=abc;to=joe:xyz@host" becomes
// "pwd=*****;to=joe:*****@host".
std::string tools_maskSecrets(const std::string& text) { return maskAddressPasswords(maskPasswordItems(text)); }

int tools_generateCrashReportEmail(const TChar* reason)
{
    TChar path[512] = {};
    if (!writeConfiguration(path))
        return TLLIB_ERROR;
    char computer[256] = {};
    // One byte less than the zeroed buffer, so the name stays terminated even when it is cut.
    gethostname(computer, sizeof computer - 1);
    std::string body = "Computer=" + std::string(computer) + "\r\n";
    body += "CAD Platform=" + configValue(u"_ENGINENAME") +
            "\r\nPlatform Version=" + configValue(u"_USTN_PRODUCT_FULLMARKETINGNAME") +
            "\r\nOperating System=" + configValue(u"OS") + "\r\n";
    // The reason comes last, so a long one is what the cut below shortens first.
    if (reason)
        body += "Reason=" + tlConv_toNarrow(reason) + "\r\n";
    // The mail body is at most 2,047 bytes: a longer one is cut at a whole
    // character.
    char kept[2048] = {};
    // Masking comes before the cut; the other way round, the cut could drop the "@" by which an
    // address password is recognised.
    tlConv_copyNarrowN(kept, sizeof kept, tools_maskSecrets(body));
    body = kept;
    std::u16string wideBody = tlConv_fromNarrow(body);
    errorMsg_logMessageV(MSGBOX_WARNING, MSGBOX_ICON_Information, 1, u"%s%s",
                         u"A new email will be created with the crash report data included will opened using the "
                         u"'sendto' MAPI protocol.\nIf your current email software does not support this directive, "
                         u"you will need to send an email manually and include the details as shown below using "
                         u"copy/paste. This info helps us to improve Trelvamond:\n\n",
                         wideBody.c_str());
    int status =
        kvMAPI_sendFileToMailRecipient(nullptr, tlConv_toNarrow(path).c_str(), "Trelvamond crash report", body.c_str());
    // The outbox holds its own copy of the attachment.
    tlFile_remove(path, 0, false, nullptr, nullptr);
    return status == 0 ? TLLIB_SUCCESS : TLLIB_ERROR;
}

bool tools_matchRegexText(const TChar* pattern, const TChar* text)
{
    // Stands when the pattern or text is null, or when there is simply no match.
    std::string result = "Fail";
    bool matched = false;
    if (pattern && text) {
        if (gSettings.WildcardMode < TLSTRING_WILDCARD_LEVEL_PERL) {
            // A negative WildcardMode counts as level 0.
            tlStringMatch_withWildcards(&matched, pattern, text,
                                        static_cast<TLSTRING_WILDCARD_Level>(std::max(0, gSettings.WildcardMode)),
                                        false);
        } else {
            char error[256] = {};
            pcre* regex = kvRegex_create(tlConv_toNarrow(pattern).c_str(), 0, 0, error);
            // An expression that does not compile puts its error text in place of "Fail", and
            // matched stays false.
            if (!regex)
                result = error;
            matched = regex && kvRegex_matchString(regex, tlConv_toNarrow(text).c_str());
            kvRegex_destroy(regex);
        }
    }
    if (matched)
        result = "Pass";
    // A compile error longer than Result is cut to fit.
    std::snprintf(gSettings.Result, sizeof gSettings.Result, "%s", result.c_str());
    return matched;
}
