// settingsFile: the settings file "Trelvamond.xml".
#include "settingsFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "generalLog.h"
#include "mainSettings.h"
#include "mdlXMLDom.h"
#include "mdlXMLDomElement.h"
#include "mdlXMLDomNode.h"
#include "msDialog.h"
#include "settingsTable.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlFormat.h"
#include "tlMath.h"
#include "tlMSWChar.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "tlStringToken.h"
#include "tlStringTruncate.h"
#include "tlTChar.h"
#include "tlTCharPath.h"
#include "tlXMLDomElement.h"

namespace {
namespace fs = std::filesystem;

// Longest path settingsFile_getPath hands out: 255 characters pass, 256 are refused. The caller's
// buffer must have room for them and the terminator.
constexpr int PATH_LIMIT = 255;
constexpr int FOLDER_LIMIT = 511;
// Shared by both directions: cutTextList cuts to this length and readValue sizes its buffer from
// it plus the terminator, so a larger value on the writing side alone would give entries the
// reader has no room for.
constexpr int TEXT_LIST_LIMIT = 511;
constexpr int CRC_TEXT_SIZE = 65;
constexpr int MESSAGE_BOX = -97;
// Compared with SettingsField::path, so it must match the spelling in the settings table exactly;
// otherwise that row would get the plain "_%d" names.
constexpr const char* DROPDOWN_CHOICES = "dialog.draft.dropDown.lastChoices.iOptionsA";
constexpr int DROPDOWN_COLUMNS = 32;

// The elements below the root in document order; a parent comes before its
// children.
// clang-format off
constexpr const char* ELEMENTS[] = {
    "Login",
    "Tools", "Tools/ToolsDrawingScale", "Tools/DraftTextSettings", "Tools/Display", "Tools/Scan",
    "Tools/SelectFeature", "Tools/Messages", "Tools/DraftText", "Tools/Levels", "Tools/Colours", "Tools/Weights",
    "Tools/Styles", "Tools/Text", "Tools/Regex", "Tools/Prompts", "Tools/Prompts/Disabled",
    "Conform", "Conform/Period", "Conform/Period/Date1", "Conform/Period/Date2", "Conform/Display",
    "Conform/Change", "Conform/Filter", "Conform/ScanType", "Conform/ChooseCell", "Conform/ChooseCell/Presets",
    "Conform/Diffs", "Conform/Balloon", "Conform/ByRanges",
    "Report", "Report/Options", "Report/File", "Report/DbColumns", "Report/SqlQuery", "Report/WatermarkOpts",
    "Report/Design", "Report/Summary", "Report/Summary/Error", "Report/Summary/Error/GroupBy",
    "Report/Summary/Feature", "Report/Summary/Feature/GroupBy", "Report/Detail", "Report/Detail/Error",
    "Report/Substitutions", "Report/Cache", "Report/Cache/Time",
    "ViewReport",
    "Feature", "Feature/Find", "Feature/Keyin", "Feature/ScanType",
    "Draft", "Draft/Toggles", "Draft/draftDialog", "Draft/ChooseCell", "Draft/ChooseCell/ScrollBar",
    "Draft/ChooseCell/Presets", "Draft/Docking", "Draft/Dropdown", "Draft/ByRanges", "Draft/KTS",
    "ImportDialog", "ImportDialog/Dgnlib", "ImportDialog/GuessFeatureType", "ImportDialog/nodeNaming",
    "ExportDialog",
    "Fte", "Fte/Combos", "Fte/Draft", "Fte/Sort", "Fte/Cells", "Fte/Props", "Fte/Text", "Fte/Dim", "Fte/Dim/Text",
    "Fte/Hatch", "Fte/Filter", "Fte/Tags", "Fte/Balloon",
    "BatchProcess", "BatchProcess/Commands", "BatchProcess/Commands/Substitutions", "BatchProcess/Conform",
    "ChooseText", "Histo",
    "Prompts", "Prompts/Disabled", "Prompts/Enabled",
    "Ftm", "Ftm/Selected", "Ftm/Sync",
    "Admin",
};
// clang-format on

// A DOM node handle freed when it goes.
struct Node
{
    CXmlNode* node = nullptr;
    Node() = default;
    // Two copies would free the same node twice, so a handle has one owner.
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node()
    {
        if (node)
            mdlXMLDomNode_free(node);
    }
};

// A DOM freed when it goes.
struct Dom
{
    CXmlDom* dom = nullptr;
    Dom() = default;
    Dom(const Dom&) = delete;
    Dom& operator=(const Dom&) = delete;
    ~Dom()
    {
        if (dom)
            mdlXMLDom_free(dom);
    }
    // Fills dom without freeing an earlier document, so it may be called once per object.
    // mdlXMLDom_load needs the created document, hence create comes first in both reading and
    // writing.
    bool create() { return mdlXMLDom_createWithParameters(&dom, false) == SUCCESS; }
};

// ---- the value kinds of the field table ----
int valueTypeOf(SettingKind kind)
{
    // The types here fix what the DOM calls expect at the field address. A Short travels as Int32
    // and points travel as text, so writeValue and readValue convert these through a local value.
    // 0 means the kind is not stored, and writeRow and readRow skip such a row.
    switch (kind) {
    case SettingKind::Flag: return XMLDATATYPE_Boolean;
    case SettingKind::Int:
    case SettingKind::Short: return XMLDATATYPE_Int32;
    case SettingKind::Unsigned: return XMLDATATYPE_UInt32;
    case SettingKind::Int64: return XMLDATATYPE_Int64;
    case SettingKind::Double: return XMLDATATYPE_Double;
    case SettingKind::Text:
    case SettingKind::TextList: return XMLDATATYPE_NarrowString;
    case SettingKind::WideText:
    case SettingKind::Point:
    case SettingKind::Point2d: return XMLDATATYPE_WideString;
    case SettingKind::Pointer: break;
    }
    return 0;
}

// The attribute names of element index of a row: the plain name, "_%d" for
// each record or element of an indexed row, "_%d_%d" for the drop-down
// choices' rows and columns.
std::string attributeName(const SettingsField& row, int index)
{
    // Writer and Reader both take their names from here, so a change in the pattern makes
    // attributes of existing files impossible to find. For a row without SETTING_INDEXED the index
    // is ignored.
    std::string name = settingsTable_attributeName(row);
    if (!(row.marks & SETTING_INDEXED))
        return name;
    // The flat index is split into row and column: index 37 gives 37 / 32 = 1 and 37 % 32 = 5, so
    // the name ends in "_1_5".
    if (std::strcmp(row.path, DROPDOWN_CHOICES) == 0)
        return name + "_" + std::to_string(index / DROPDOWN_COLUMNS) + "_" + std::to_string(index % DROPDOWN_COLUMNS);
    return name + "_" + std::to_string(index);
}

// Without SETTING_INDEXED a row stores one value, whatever its count says.
int storedCount(const SettingsField& row) { return (row.marks & SETTING_INDEXED) ? row.count : 1; }

bool isLoginField(const SettingsField& row, const char* name)
{
    // A row may have no element, and strcmp must not be given null, so that test comes first.
    return row.element && std::strcmp(row.element, "Login") == 0 && std::strcmp(row.path, name) == 0;
}

// The stored password travels only for a logged-in user who keeps it.
bool writesPassword()
{
    // All three conditions must hold. writeRow asks this before it writes PasswordHash,
    // DummyPassword or LoginKey.
    return main_loggedIn() && (gSettings.ulLoginFlags & LOGINFLAG_KEEP_PASSWORD) && gSettings.StorePassword;
}

// ---- the checksum ----
// The CRC-32 of the UTF-16 XML text of the document's root element.
bool rootChecksum(CXmlDom* dom, UInt32& crc)
{
    // Saving and checking both use this function, so a change in what it covers makes files saved
    // earlier fail with a mismatch. On failure crc keeps the caller's value.
    Node root;
    if (mdlXMLDom_selectSingleNode(&root.node, dom, u"//ECSchema") != SUCCESS)
        return false;
    // Two calls: the first, without a buffer, yields the length; the second fills a buffer with
    // one more character for the terminator.
    int length = 0;
    if (mdlXMLDomNode_getXmlText(root.node, nullptr, &length) != SUCCESS)
        return false;
    std::vector<WChar> text(static_cast<size_t>(length) + 1, 0);
    int size = length + 1;
    if (mdlXMLDomNode_getXmlText(root.node, text.data(), &size) != SUCCESS)
        return false;
    // The checksum runs over bytes, hence the factor sizeof(WChar). The count is the one the
    // second call leaves in size, not the size of the buffer.
    crc = tlMath_calcCRC32(0, text.data(), static_cast<size_t>(size) * sizeof(WChar));
    return true;
}

// ---- writing ----
class Writer
{
public:
    // The document is borrowed: the caller's Dom owns it and must outlive the Writer.
    explicit Writer(CXmlDom* dom) : m_dom(dom) {}

    bool build()
    {
        // The root must be set in the document before the loop below, because addElement finds
        // each parent by an XPath that starts at //ECSchema. A failure returns at once and leaves
        // a partly built document, which must not be saved.
        Node root;
        if (mdlXMLDom_createElement(&root.node, m_dom, u"ECSchema") != SUCCESS ||
            tlXMLDomElement_addAttribute(root.node, XMLDATATYPE_NarrowString, "schemaName", "Trelvamond Settings") !=
                SUCCESS ||
            tlXMLDomElement_addAttribute(root.node, XMLDATATYPE_NarrowString, "nameSpacePrefix", "QJ") != SUCCESS ||
            tlXMLDomElement_addAttribute(root.node, XMLDATATYPE_NarrowString, "version", "1.0") != SUCCESS ||
            mdlXMLDom_setRootElement(m_dom, root.node) != SUCCESS)
            return false;
        for (const char* element : ELEMENTS)
            if (!addElement(element))
                return false;
        return true;
    }

private:
    bool addElement(const char* path)
    {
        // The path is split at its last "/". "Conform/Period/Date1" gives the parent
        // "//ECSchema/Conform/Period" and the new element "Date1"; "Login" has no slash and goes
        // straight below "//ECSchema".
        std::string text = path;
        size_t slash = text.rfind('/');
        std::u16string parentPath =
            u"//ECSchema" +
            (slash == std::string::npos ? u"" : u"/" + tlConv_fromNarrow(text.substr(0, slash).c_str()));
        Node parent, element;
        if (mdlXMLDom_selectSingleNode(&parent.node, m_dom, parentPath.c_str()) != SUCCESS ||
            mdlXMLDom_createElement(&element.node, m_dom,
                                    tlConv_fromNarrow(slash == std::string::npos ? path : path + slash + 1).c_str()) !=
                SUCCESS)
            return false;
        // Rows are matched to elements by the exact path text. A row whose element is not listed
        // in ELEMENTS is therefore neither written here nor read by readAll, so a new element
        // needs an entry there as well as its rows.
        for (const SettingsField& row : settingsTable_rows())
            if (row.element && std::strcmp(row.element, path) == 0 && !writeRow(element.node, row))
                return false;
        return mdlXMLDomElement_appendChild(parent.node, element.node) == SUCCESS;
    }

    bool writeRow(CXmlNode* element, const SettingsField& row)
    {
        // A skipped row returns true, since false would make build give up the whole file.
        if ((isLoginField(row, "PasswordHash") || isLoginField(row, "DummyPassword") ||
             isLoginField(row, "LoginKey")) &&
            !writesPassword())
            return true;
        // A password text in gSettings is hashed afresh; when it is empty, the hash already held
        // is written, so a hash read from an earlier file survives a save.
        if (isLoginField(row, "PasswordHash")) {
            UInt32 hash = gSettings.cPasswordA[0] ? tlMath_encodeAString(gSettings.cPasswordA) : gSettings.PasswordHash;
            return tlXMLDomElement_addAttribute(element, XMLDATATYPE_UInt32, "PasswordHash", &hash) == SUCCESS;
        }
        int type = valueTypeOf(row.kind);
        if (!type)
            return true;
        // One attribute per stored element. settingsTable_address gives the field for the same
        // index that attributeName puts in the name, so the two must stay in step.
        for (int index = 0; index < storedCount(row); ++index)
            if (!writeValue(element, row, type, attributeName(row, index), settingsTable_address(row, index)))
                return false;
        return true;
    }

    static bool writeValue(CXmlNode* element, const SettingsField& row, int type, const std::string& name,
                           const void* field)
    {
        // By default the DOM call reads straight from the field. The locals below are declared
        // outside the switch because value may point into them until the attribute has been added.
        const void* value = field;
        int32_t shortValue = 0;
        std::string textList;
        switch (row.kind) {
        // The field has two bytes but the attribute type reads four, so the value is widened
        // first; passing the field itself would read its neighbour too.
        case SettingKind::Short:
            shortValue = *static_cast<const int16_t*>(field);
            value = &shortValue;
            break;
        // The text lies in the formatter's static buffer, which the next point overwrites. It is
        // used up by the addAttribute call below before that can happen.
        case SettingKind::Point: value = settingsFile_formatPoint3d(static_cast<const DPoint3d*>(field)); break;
        case SettingKind::Point2d: value = settingsFile_formatPoint2d(static_cast<const Point2d*>(field)); break;
        // The field holds a pointer to the list, not the characters, hence the extra dereference.
        case SettingKind::TextList:
            textList = cutTextList(*static_cast<char* const*>(field));
            value = textList.c_str();
            break;
        default: break;
        }
        return tlXMLDomElement_addAttribute(element, type, name.c_str(), value) == SUCCESS;
    }

    // The list cut to at most 511 characters at a line feed, which it keeps
    // so that the entries read back append to a list as whole lines.
    static std::string cutTextList(const char* list)
    {
        // A null list is written as an empty text, which readValue then does not append.
        std::string text = list ? list : "";
        // A list of up to 511 characters goes out unchanged, without an added line feed.
        if (text.size() <= TEXT_LIST_LIMIT)
            return text;
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back(0);
        // The cut leaves room for the line feed added below: at most 510 characters plus "\n" make
        // 511. When no separator cut succeeds, the terminator at index 510 cuts the text there,
        // even inside a line.
        if (tlStringTruncate_atRightSeparatorAExt(buffer.data(), "", '\n', TEXT_LIST_LIMIT - 1, "\"") != TLLIB_SUCCESS)
            buffer[TEXT_LIST_LIMIT - 1] = 0;
        return std::string(buffer.data()) + "\n";
    }

    CXmlDom* m_dom;
};

bool save(CXmlDom* dom, const std::u16string& path)
{
    // Used twice for one settings file: first for the document without its checksum, then by
    // addChecksum for the document with it.
    return mdlXMLDom_save(dom, XMLFILETYPE_Path, path.c_str(), nullptr, nullptr, u"utf-8", false, true, true) ==
           SUCCESS;
}

// The checksum of the saved document, appended to it as its last child.
bool addChecksum(const std::u16string& path)
{
    // The file is loaded again because settingsFile_read also computes its checksum on a loaded
    // document. The tree in memory could give different XML text, and then the two values would
    // not agree.
    Dom saved;
    UInt32 crc = 0;
    if (!saved.create() || mdlXMLDom_load(saved.dom, XMLFILETYPE_Path, path.c_str()) != SUCCESS ||
        !rootChecksum(saved.dom, crc))
        return false;
    // Written in decimal, at most 10 digits (4294967295). checkAndRemoveChecksum parses it with
    // base 0, so a leading zero or "0x" would change how it is read.
    char text[CRC_TEXT_SIZE] = {};
    std::snprintf(text, sizeof text, "%u", crc);
    // The checksum element is added after the value has been computed, so the value does not cover
    // it; the reading side must take it out before it compares.
    Node root, element;
    return mdlXMLDom_getRootElement(&root.node, saved.dom) == SUCCESS &&
           mdlXMLDom_createElement(&element.node, saved.dom, u"CRCchecksum") == SUCCESS &&
           tlXMLDomElement_addAttribute(element.node, XMLDATATYPE_NarrowString, "CRC", text) == SUCCESS &&
           mdlXMLDomElement_appendChild(root.node, element.node) == SUCCESS && save(saved.dom, path);
}

// ---- reading ----
class Reader
{
public:
    explicit Reader(CXmlDom* dom) : m_dom(dom) {}

    void readAll()
    {
        // Login/AutoLogin is taken from the file when the configuration variable is defined and
        // true; otherwise the value in gSettings stays as it was.
        bool autoLogin = false;
        bool readsAutoLogin =
            tlConfig_getBoolean(u"_TRELVAMOND_AUTOLOGIN_USERDEFINED", &autoLogin) == TLLIB_SUCCESS && autoLogin;
        for (const char* path : ELEMENTS) {
            // An element the file lacks is skipped without an error, so its fields keep the values
            // they had before the read.
            Node element;
            std::u16string xpath = u"//ECSchema/" + tlConv_fromNarrow(path);
            if (mdlXMLDom_selectSingleNode(&element.node, m_dom, xpath.c_str()) != SUCCESS)
                continue;
            for (const SettingsField& row : settingsTable_rows())
                if (row.element && std::strcmp(row.element, path) == 0 &&
                    (readsAutoLogin || !isLoginField(row, "AutoLogin")))
                    readRow(element.node, row);
        }
    }

private:
    static void readRow(CXmlNode* element, const SettingsField& row)
    {
        // Must give the same type as in writeRow, since the DOM converts the attribute text by it.
        int type = valueTypeOf(row.kind);
        if (!type)
            return;
        for (int index = 0; index < storedCount(row); ++index)
            readValue(element, row, type, attributeName(row, index), settingsTable_address(row, index));
    }

    static void readValue(CXmlNode* element, const SettingsField& row, int type, const std::string& name, void* field)
    {
        // Where a kind needs conversion, the value is read into a local first and stored after
        // success, so a missing attribute leaves the field alone.
        switch (row.kind) {
        // Reading an Int32 straight into the field would write four bytes into two and damage the
        // next member. The size 0 lets settingsFile_getAttribute choose the 4 bytes.
        case SettingKind::Short: {
            int32_t value = 0;
            if (settingsFile_getAttribute(element, type, name.c_str(), &value, 0))
                *static_cast<int16_t*>(field) = static_cast<int16_t>(value);
            return;
        }
        case SettingKind::WideText: {
            // capacity counts characters, and memcpy needs bytes. The buffer starts zeroed and is
            // copied whole, so no tail of a longer old text remains after the new one.
            std::vector<WChar> value(row.capacity, 0);
            if (settingsFile_getAttribute(element, type, name.c_str(), value.data(), static_cast<int>(row.capacity)))
                std::memcpy(field, value.data(), row.capacity * sizeof(WChar));
            return;
        }
        // Both point kinds arrive as text such as "1.000000,2.000000,3.000000" and are parsed by
        // the counterpart of the function that formatted them.
        case SettingKind::Point:
        case SettingKind::Point2d: {
            WChar text[128] = {};
            if (!settingsFile_getAttribute(element, type, name.c_str(), text, 128))
                return;
            if (row.kind == SettingKind::Point)
                *static_cast<DPoint3d*>(field) = settingsFile_parsePoint3d(text);
            else
                *static_cast<Point2d*>(field) = settingsFile_parsePoint2d(text);
            return;
        }
        // The text is added to what the list already holds; nothing here empties it first. Reading
        // into a filled list therefore keeps its old entries before the new ones.
        case SettingKind::TextList: {
            char text[TEXT_LIST_LIMIT + 1] = {};
            if (settingsFile_getAttribute(element, type, name.c_str(), text, TEXT_LIST_LIMIT + 1) && text[0])
                tlStringDynamic_addA(static_cast<char**>(field), text);
            return;
        }
        // The remaining kinds are read directly into the field. A number may have capacity 0, for
        // which the size follows from its type; a Text row needs its real capacity, as a text of
        // size 0 is refused.
        default: settingsFile_getAttribute(element, type, name.c_str(), field, static_cast<int>(row.capacity)); return;
        }
    }

    CXmlDom* m_dom;
};

// The outcomes are treated differently by settingsFile_read: Missing warns and still reads the
// settings, while Mismatch warns and reads none.
enum class Check
{
    Matches,
    Missing,
    Mismatch,
};

// Takes the checksum element out of the document and compares its value
// with the checksum of what remains.
Check checkAndRemoveChecksum(CXmlDom* dom)
{
    Node element;
    if (mdlXMLDom_selectSingleNode(&element.node, dom, u"//ECSchema/CRCchecksum") != SUCCESS)
        return Check::Missing;
    // Starts zeroed, so when the CRC attribute cannot be read the stored value normally parses as
    // 0 and is compared like any other.
    char text[CRC_TEXT_SIZE] = {};
    settingsFile_getAttribute(element.node, XMLDATATYPE_NarrowString, "CRC", text, CRC_TEXT_SIZE);
    UInt32 stored = static_cast<UInt32>(std::strtoul(text, nullptr, 0));
    UInt32 computed = 0;
    // The element must go before the checksum is computed, because the stored value was made
    // without it. A failure of either step counts as a mismatch, so a document that could not be
    // checked is not used.
    if (mdlXMLDom_removeChild(dom, element.node) != SUCCESS || !rootChecksum(dom, computed))
        return Check::Mismatch;
    return stored == computed ? Check::Matches : Check::Mismatch;
}

// The default folder: "$(TRELVAMOND_CLIENT_DIR)/Settings Files", with the
// platform and the workspace when a platform is named.
std::u16string defaultFolder()
{
    // The variable is left unexpanded here; settingsFile_getPath passes this text as the default
    // to a call that expands it.
    std::u16string folder = u"$(TRELVAMOND_CLIENT_DIR)/Settings Files";
    TChar platform[256] = {};
    // With platform "P" and workspace "W" the result is "$(TRELVAMOND_CLIENT_DIR)/Settings
    // Files/P/W/". Without a platform the workspace name is not used.
    if (tlConfig_getString(u"TRELVAMOND_CURRENT_PLATFORM", platform, 256) == TLLIB_SUCCESS) {
        folder += u"/" + std::u16string(platform) + u"/";
        if (gSettings.cWorkspaceName[0])
            folder += std::u16string(gSettings.cWorkspaceName) + u"/";
    }
    return tlConv_cutAt(folder, FOLDER_LIMIT);
}

// Creates the folder with its parents; a folder made here is owner-only.
bool ensureFolder(const TChar* folder)
{
    std::error_code error;
    fs::path path = tlTCharPath_fromText(folder);
    // Must be asked before the folder is created, since afterwards it exists either way.
    bool existed = fs::is_directory(path, error);
    if (tlFile_ensurePathExists(folder, true) != TLLIB_SUCCESS)
        return false;
    // A folder that was already there keeps its modes, which its owner may have chosen.
    if (!existed)
        fs::permissions(path, fs::perms::owner_all, error);
    return true;
}
}  // namespace

int settingsFile_getPath(TChar* path)
{
    // The call without a buffer tests whether the variable is defined. It is required even when
    // TRELVAMOND_SETTINGS_DIR names the folder.
    if (!path || tlConfig_getString(u"TRELVAMOND_CLIENT_DIR", nullptr, 0) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    TChar folder[FOLDER_LIMIT + 1] = {};
    // A result other than success is still accepted when it left some text in folder; an empty
    // folder is the failure.
    if (tlConfig_getExpandedWithDefaultExt(folder, u"TRELVAMOND_SETTINGS_DIR", defaultFolder().c_str(), nullptr,
                                           CFGLEVEL_User, false, false, false, FOLDER_LIMIT + 1, false,
                                           false) != TLLIB_SUCCESS &&
        !folder[0])
        return TLLIB_ERROR;
    // Asking for the path creates the folder as a side effect, so a caller can write the file
    // straight away.
    if (!ensureFolder(folder))
        return TLLIB_ERROR;
    // A cut path would name another file.
    TChar file[FOLDER_LIMIT + 64] = {};
    // The 64 extra characters keep the join itself from being cut: 511 for the folder, 1 for a
    // separator and 14 for the name make 526. The test below thus sees the full length.
    tlFile_appendPaths(file, folder, u"Trelvamond.xml", false, FOLDER_LIMIT + 64);
    if (tlTChar_strlen(file) > PATH_LIMIT)
        return TLLIB_ERROR;
    tlString_copyN(path, file, PATH_LIMIT);
    return TLLIB_SUCCESS;
}

bool settingsFile_write(const TChar* path)
{
    // Refused without a log entry, as there is no file to name; later failures are logged below.
    if (!path || !path[0])
        return false;
    // The settings may keep the login key: the temporary copy is owner-only
    // from its creation, and the file replaces the old one whole (owner-only
    // when new, the old file's modes otherwise).
    TLFILE_Replacement temporary;
    // The order matters: the temporary file is created, the document is saved into it, addChecksum
    // loads and saves it again, and the commit comes last. Each step runs when the one before
    // succeeded, so a failure before the commit leaves the old file in place.
    bool written = tlFile_createReplacement(temporary, path) == TLLIB_SUCCESS;
    if (written) {
        // The document lives in this block, so it is freed before addChecksum loads the saved copy
        // into its own.
        Dom document;
        written = document.create() && Writer(document.dom).build() && save(document.dom, temporary.path());
    }
    // A temporary file that is not committed goes with its object.
    written = written && addChecksum(temporary.path()) &&
              tlFile_commitReplacement(temporary, TLFILE_MODES_OWNER_ONLY) == TLLIB_SUCCESS;
    if (!written)
        generalLog_write(true, 0, u"Error: Unable to save settings file '%s'.", path);
    return written;
}

bool settingsFile_read(const TChar* path)
{
    // A null path, or a file that is absent or not well-formed, gives false without a message box;
    // the boxes below concern the checksum.
    Dom document;
    if (!path || !document.create() || mdlXMLDom_load(document.dom, XMLFILETYPE_Path, path) != SUCCESS)
        return false;
    // The check comes before Reader touches gSettings. After a mismatch the settings are as the
    // caller left them: this function sets no defaults itself, so they must be in place before the
    // call.
    switch (checkAndRemoveChecksum(document.dom)) {
    case Check::Mismatch:
        tlDialog_openMessageBox(MESSAGE_BOX,
                                u"WARNING: Couldn't load settings file.\nSource: CRC checksum mismatch.\n\nSettings "
                                u"will use default values.",
                                MSGBOX_ICON_Warning);
        return false;
    case Check::Missing:
        tlDialog_openMessageBox(MESSAGE_BOX, u"WARNING: Settings XML File is missing required values. (CRC)",
                                MSGBOX_ICON_Warning);
        break;
    case Check::Matches: break;
    }
    // Reader reports no result. Once the checksum step lets the document through, the return is
    // true even if elements or attributes are absent.
    Reader(document.dom).readAll();
    return true;
}

bool settingsFile_getAttribute(CXmlNode* node, int kind, const char* name, void* field, int size)
{
    // False also covers an attribute that is absent, so a caller that must tell the two apart has
    // to check its arguments itself.
    if (!node || !name || !field)
        return false;
    // Size 0 asks for the fixed size of the type, for example 8 for a Double. A text has none, so
    // its caller must pass the buffer's size in characters, as readValue passes 128 for its
    // WChar[128].
    if (size == 0) {
        switch (kind) {
        case XMLDATATYPE_Int32:
        case XMLDATATYPE_UInt32: size = 4; break;
        case XMLDATATYPE_Double:
        case XMLDATATYPE_Int64:
        case XMLDATATYPE_UInt64: size = 8; break;
        case XMLDATATYPE_Boolean: size = 1; break;
        case 7: size = 20; break;
        default: return false;  // a text of no size
        }
    }
    return mdlXMLDomElement_getAttributeExt(node, tlConv_fromNarrow(name).c_str(), kind, field, size, true) == SUCCESS;
}

int settingsFile_addIndexedAttribute(CXmlNode* node, int kind, const char* name, int index, const void* value)
{
    if (!node || !name || !value)
        return TLLIB_ERROR;
    // A negative index means the plain name: "Width" with 3 becomes "Width_3", with -1 it stays
    // "Width". These are the same names attributeName gives to rows with a single index.
    std::string attribute = index >= 0 ? std::string(name) + "_" + std::to_string(index) : name;
    return tlXMLDomElement_addAttribute(node, kind, attribute.c_str(), value);
}

bool settingsFile_getIndexedAttribute(CXmlNode* node, int kind, const char* name, int index, void* field, int size)
{
    if (!node || !name)
        return false;
    // Must build the name exactly as settingsFile_addIndexedAttribute does, or values written
    // there are not found. A null field is caught by settingsFile_getAttribute.
    std::string attribute = index >= 0 ? std::string(name) + "_" + std::to_string(index) : name;
    return settingsFile_getAttribute(node, kind, attribute.c_str(), field, size);
}

const TChar* settingsFile_formatPoint3d(const DPoint3d* point)
{
    // One buffer serves every call: the result holds until the next call, must not be freed, and
    // is not fit for use from several threads at once.
    static TChar text[128];
    // A null point gives an empty text. "%f" keeps six decimals, so a coordinate of 0.0000001 is
    // stored as 0.000000 and reads back as 0.
    std::u16string value = point ? tlFormat_stringW(u"%f,%f,%f", point->x, point->y, point->z) : u"";
    tlString_copyN(text, value.c_str(), 127);
    return text;
}

const TChar* settingsFile_formatPoint2d(const Point2d* point)
{
    // Separate from the 3D buffer, so one result of each can be held together. The longest text,
    // two times -2147483648 with a comma, has 23 characters and fits.
    static TChar text[64];
    std::u16string value = point ? tlFormat_stringW(u"%d,%d", point->x, point->y) : u"";
    tlString_copyN(text, value.c_str(), 63);
    return text;
}

namespace {
// The tokens of a point's text, split at ",".
std::vector<std::u16string> pointTokens(const TChar* text, size_t count)
{
    std::vector<std::u16string> tokens;
    if (!text)
        return tokens;
    // As long as the whole text plus the terminator, so even a text without a comma fits as one
    // token.
    std::vector<TChar> token(tlTChar_strlen(text) + 1, 0);
    // The limit on count also protects the callers, whose value arrays have exactly that many
    // places: "1,2,3,4" with count 3 yields three tokens and the rest is ignored.
    for (const TChar* p = text; tokens.size() < count;) {
        int used = tlStringToken_getWToken(token.data(), p, nullptr, nullptr, nullptr, u",", nullptr);
        // Returns how far it read, by which p moves on; 0 means there is nothing more and ends the
        // loop early.
        if (used == 0)
            break;
        tokens.emplace_back(token.data());
        p += used;
    }
    return tokens;
}
}  // namespace

DPoint3d settingsFile_parsePoint3d(const TChar* text)
{
    std::vector<std::u16string> tokens = pointTokens(text, 3);
    // Starts at zero, so coordinates absent from the text come out as 0: "1.5,2" gives {1.5, 2,
    // 0}, and a null or empty text gives the origin.
    double values[3] = {};
    for (size_t i = 0; i < tokens.size(); ++i)
        values[i] = tlTChar_atof(tokens[i].c_str());
    return {values[0], values[1], values[2]};
}

Point2d settingsFile_parsePoint2d(const TChar* text)
{
    std::vector<std::u16string> tokens = pointTokens(text, 2);
    // As in the 3D case, missing values are 0: "7" gives {7, 0}. The tokens are read as whole
    // numbers, matching the "%d,%d" they were written with.
    int values[2] = {};
    for (size_t i = 0; i < tokens.size(); ++i)
        values[i] = tlMSWChar_wtoi(tokens[i].c_str());
    return {values[0], values[1]};
}
