// comSymbWriteTags: user data and tags settled on a rewritten header.
#include "comSymbWriteTags.h"

#include <algorithm>
#include <cstdarg>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "comSymb.h"
#include "comSymbMatch.h"
#include "mainSettings.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLinkage.h"
#include "mdlTag.h"
#include "msDialog.h"
#include "tagValues.h"
#include "tlCell.h"
#include "tlDialogMsgBox.h"
#include "tlLinkage.h"
#include "tlMath.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlSymb.h"
#include "tlTChar.h"

namespace {

constexpr int ELEMENT_TYPE_CELL = 2;
constexpr int ELEMENT_TYPE_SHARED_CELL = 35;
constexpr int MESSAGE_SIZE = 1024;
constexpr size_t MISSING_TAGS_LIMIT = 256;
constexpr int TAG_LIST_LIMIT = 64;
constexpr const TChar* ADD_OR_REMOVE = u"Missing or extra tag sets need to be added or removed manually, as required.";

struct TagWriteState
{
    int option = 0;   // the last answer to the cell-tag question
};

TagWriteState& state()
{
    static TagWriteState s;
    return s;
}

std::u16string wide(const char* text) { return comSymbMatch_wide(text); }

void setMessage(TChar* message, const std::u16string& text)
{
    if (message)
        tlString_copyN(message, text.c_str(), MESSAGE_SIZE - 1);
}

std::u16string format(const TChar* pattern, ...)
{
    TChar out[MESSAGE_SIZE] = {};
    va_list args;
    va_start(args, pattern);
    tlTChar_vsnprintf(out, MESSAGE_SIZE - 1, pattern, args);
    va_end(args);
    return out;
}

// The members of a comma list (double quotes around a member with a comma).
std::vector<std::u16string> members(const char* list)
{
    std::vector<std::u16string> out;
    char member[512];
    for (int i = 0; tlStringAsList_getEntryTokenA(member, list, ",", "\"", i) == TLLIB_SUCCESS; ++i)
        if (member[0])
            out.push_back(wide(member));
    return out;
}

// ---- the checks of the tags ------------------------------------------------------------
bool checkCount(const TLLIB_SYMBOLOGYDIALOG* f, const ELEMENT_SYMBOLOGY* e, TChar* message)
{
    if (!f->tagCountToggle)
        return true;
    double required = std::round(f->symbology.tagCount), attached = std::round(e->tagCount);
    auto op = static_cast<TLMATH_LOGIC_Operator>(f->symbology.tagCountOperator);
    if (tlMath_matchIntByOperator(static_cast<int>(attached), op, static_cast<int>(required)))
        return true;
    TChar opText[8] = {};
    if (op != TLMATH_LOGIC_Equal)
        tagValues_getOperatorString(opText, op);
    setMessage(message, format(u"This feature requires: %s %.0lf tag set(s).\nThere are %.0lf tag set(s) currently "
                               u"attached to this element.\n\n",
                               opText, required, attached) +
                            ADD_OR_REMOVE);
    return false;
}

bool checkSets(const TLLIB_SYMBOLOGYDIALOG* f, const ELEMENT_SYMBOLOGY* e, TChar* message)
{
    if (!f->tagSetsToggle)
        return true;
    std::u16string required = wide(f->symbology.tagSets), attached = wide(e->tagSets);
    if (tlStringAsList_match(required.c_str(), attached.c_str(), u",", u" ", false, true))
        return true;
    TChar* missing = nullptr;
    tlStringAsList_subtractLists(&missing, required.c_str(), attached.c_str(), u",", u"\"", u" ", false, true);
    bool extraOnly = !missing || !missing[0];
    if (!extraOnly)
        setMessage(message, format(u"This feature is missing the following required tag sets:\n'%s'.\n\n", missing) +
                                ADD_OR_REMOVE);
    tlStringDynamic_free(&missing);
    return extraOnly;
}

bool checkTags(const TLLIB_SYMBOLOGYDIALOG* f, const ELEMENT_SYMBOLOGY* e, DgnModelRef* model, TChar* message)
{
    if (!f->tagDefinitionsToggle)
        return true;
    std::u16string definitions = wide(f->symbology.tagDefinitions);
    if (definitions == u"<NONE>")
        return true;
    std::u16string sets = wide(e->tagSets), tags = wide(e->tagDefinitions), missing;
    auto need = [&](const std::u16string& set, const std::u16string& tag) {
        if (tagValues_getTagIndex(set.c_str(), tag.c_str(), sets.c_str(), tags.c_str(), model) >= 0)
            return;
        if (!missing.empty())
            missing += u"\n";
        missing += format(u"%s: '%s', %s: '%s'", u"Set", set.c_str(), u"Tag", tag.c_str());
    };
    if (definitions == u"<ALL>") {
        for (const std::u16string& set : members(f->symbology.tagSets)) {
            DgnTagDefinition* defs = nullptr;
            int count = 0;
            if (mdlTag_getSetDef(&defs, &count, set.c_str(), model) != SUCCESS)
                continue;   // a set the file does not define is passed over
            for (int i = 0; i < count; ++i)
                need(set, std::u16string(defs[i].name).substr(0, 32));
            mdlTag_freeSetDef(&defs);
        }
    } else {
        std::vector<std::u16string> pairs = members(f->symbology.tagDefinitions);
        for (size_t i = 0; i + 1 < pairs.size(); i += 2)
            need(pairs[i], pairs[i + 1]);
    }
    if (missing.empty())
        return true;
    if (missing.size() > MISSING_TAGS_LIMIT) {
        size_t cut = missing.rfind(u'\n', MISSING_TAGS_LIMIT);
        missing.resize(cut == std::u16string::npos ? MISSING_TAGS_LIMIT : cut);
    }
    setMessage(message, format(u"This feature is missing the following required tags:\n'%s'.\n\n", missing.c_str()) +
                            ADD_OR_REMOVE);
    return false;
}

// ---- the tags of a replaced cell -------------------------------------------------------
// The tag option asked when the feature leaves it open; -1 when cancelled.
int askTagOption(bool libraryTags, bool instanceTags)
{
    int chosen = 0, answer = ACTIONBUTTON_CANCEL;
    std::vector<int> options;
    if (libraryTags && instanceTags) {
        options = {1, 2, 3};
        answer = tlDialogMsgBox_radioOKCancel(
            &chosen, nullptr, u"Tag Options",
            u"There are tags attached to both the instance of the cell to replace and also the original cell library "
            u"definition. Which tags do you wish to retain for the replaced cell?",
            u"Retain original cell library tags", u"Retain existing cell instance tags", u"Delete existing tags",
            nullptr, nullptr, TLDIALOG_MSGBOX_ICON_WARNING);
    } else if (libraryTags) {
        options = {1, 3};
        answer = tlDialogMsgBox_radioOKCancel(
            &chosen, nullptr, u"Tag Options",
            u"There are tags attached to the original cell library definition of the cell to replace. Do you wish to "
            u"retain these tags for the replaced cell?",
            u"Retain original cell library tags", u"Delete existing tags", nullptr, nullptr, nullptr,
            TLDIALOG_MSGBOX_ICON_WARNING);
    } else {
        options = {2, 3};
        answer = tlDialogMsgBox_radioOKCancel(
            &chosen, nullptr, u"Tag Options",
            u"There are tags attached to the existing cell to replace. Do you wish to retain these tags for the "
            u"replaced cell?",
            u"Retain existing cell instance tags", u"Delete existing tags", nullptr, nullptr, nullptr,
            TLDIALOG_MSGBOX_ICON_WARNING);
    }
    if (answer != ACTIONBUTTON_OK || chosen < 0 || chosen >= static_cast<int>(options.size()))
        return -1;
    return options[static_cast<size_t>(chosen)];
}

// Deletes the header's tag elements; true when there were some.
bool deleteInstanceTags(const MSElement& header, DgnModelRef* model)
{
    UInt32 positions[TAG_LIST_LIMIT] = {};
    int count = std::min(mdlTag_getElementTags(positions, TAG_LIST_LIMIT, &header, model), TAG_LIST_LIMIT);
    for (int i = 0; i < count; ++i) {
        MSElementDescr* tag = nullptr;
        if (mdlElmdscr_read(&tag, positions[i], model, 0, nullptr))
            mdlElmdscr_undoableDelete(tag, positions[i], false);
        mdlElmdscr_freeAll(&tag);
    }
    return count > 0;
}

// The library definition's tags, made again on the header.
void copyLibraryTags(MSElementDescr* tags, const MSElement& header, DgnModelRef* model)
{
    for (MSElementDescr* d = tags; d; d = d->h.next) {
        TagInfo info{};
        if (mdlTag_extract(&info, &d->el) != SUCCESS)
            continue;
        info.targetId = mdlElement_getID(&header);
        MSElement made{};
        if (mdlTag_create(&made, &info, d->el.ehdr.level, model) != SUCCESS)
            continue;
        MSElementDescr* added = nullptr;
        if (mdlElmdscr_new(&added, nullptr, &made) == SUCCESS) {
            mdlElmdscr_addByModelRef(added, model);
            mdlElmdscr_freeAll(&added);
        }
    }
}

UInt32 settleCellTags(UInt32 filePos, DgnModelRef* model, const TLLIB_SYMBOLOGYDIALOG* f,
                      const ELEMENT_SYMBOLOGY* e, int* status, bool interactive, TChar* message)
{
    MSElement header{};
    if (f->featureType != FEATURE_TYPE_CELL || mdlElement_read(&header, model, filePos) != SUCCESS)
        return filePos;
    int type = mdlElement_getType(&header);
    if (type != ELEMENT_TYPE_CELL && type != ELEMENT_TYPE_SHARED_CELL)
        return filePos;
    TChar name[TLCELL_NAME_SIZE] = {};
    tlCell_extractName(name, &header);
    MSElementDescr* cell = nullptr;
    MSElementDescr* libraryTags = nullptr;
    if (name[0])
        tlCell_getElmDscrWithTags(&cell, &libraryTags, name, nullptr, nullptr, nullptr, 0, 0, false,
                                  tlCell_getActiveTrueScaleLock(), model, false);
    mdlElmdscr_freeAll(&cell);
    bool instanceTags = e->tagCount > 0;
    int option = static_cast<int>((f->symbology.cellFlags >> 6) & 3);
    if (option == 0 && (libraryTags || instanceTags)) {
        if (interactive) {
            int answer = askTagOption(libraryTags != nullptr, instanceTags);
            if (answer < 0) {
                mdlElmdscr_freeAll(&libraryTags);
                setMessage(message, u"Updating of the tags on the current cell was cancelled.");
                if (status)
                    *status = COMSYMBWRITE_STATUS_ABORT;
                return filePos;
            }
            state().option = answer;
        }
        option = state().option;
    }
    if (instanceTags && (option == 1 || option == 3))
        deleteInstanceTags(header, model);
    if (option == 1 && libraryTags)
        copyLibraryTags(libraryTags, header, model);
    mdlElmdscr_freeAll(&libraryTags);
    return filePos;
}

}  // namespace

int comSymbWriteTags_rememberedOption() { return state().option; }
void comSymbWriteTags_setRememberedOption(int option) { state().option = option; }

int comSymb_writeAttribsToElmDSP(const TLLIB_SYMBOLOGYDIALOG* feature, MSElementDescr** descriptor,
                                 bool /*notCellHeader*/)
{
    if (!feature || !descriptor || !*descriptor)
        return TLLIB_ERROR;
    const ELEMENT_SYMBOLOGY& s = feature->symbology;
    auto id = static_cast<UInt16>(s.userDataSignature);
    int bytes = static_cast<int>(std::min<UInt32>(s.userDataLength, sizeof(s.userData)));
    LinkageHeader header{};
    int status = tlLinkage_setHeader(&header, id, bytes);
    if (status != TLLIB_SUCCESS)
        return status;
    mdlLinkage_deleteById(&(*descriptor)->el, id);
    return mdlLinkage_append(&(*descriptor)->el, id, s.userData, bytes) == SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
}

UInt32 comSymb_writeApplyAttribsToHeader(UInt32 filePos, DgnModelRef* model, const TLLIB_SYMBOLOGYDIALOG* settings,
                                         int* status, TChar* message)
{
    if (message)
        message[0] = 0;
    if (status)
        *status = TLLIB_SUCCESS;
    if (!settings || !filePos || !settings->userDataToggle)
        return filePos;
    auto refuse = [&](const TChar* text) {
        setMessage(message, text);
        if (status)
            *status = TLLIB_ERROR;
        return filePos;
    };
    if (!settings->userDataContentToggle)
        return refuse(u"ERROR: Can't add element linkage, no user data defined.\n\nTrelvamond can not fix this "
                      u"element, you will need to use the original tool to place it again.");
    if (settings->userDataType != 0)
        return refuse(u"ERROR: Can't add element linkage, this feature does not have the linkage fully "
                      u"defined.\n\nTrelvamond can not fix this element, you will need to use the original tool to "
                      u"place it again.");
    MSElementDescr* descriptor = nullptr;
    if (!mdlElmdscr_read(&descriptor, filePos, model, 0, nullptr))
        return filePos;
    bool notCellHeader = mdlElement_getType(&descriptor->el) != ELEMENT_TYPE_CELL;
    int attached = comSymb_writeAttribsToElmDSP(settings, &descriptor, notCellHeader);
    UInt32 position = filePos;
    if (attached != TLLIB_SUCCESS) {
        setMessage(message, format(u"ERROR: Couldn't attach element linkage data, error code: %d", TLLIB_ERROR));
        if (status)
            *status = TLLIB_ERROR;
    } else if (UInt32 written = mdlElmdscr_rewriteByModelRef(descriptor, filePos, model)) {
        position = written;
    } else {
        setMessage(message, u"WARNING: The element could not be rewritten. Please ensure that the active design file "
                            u"is not opened as read-only.");
        if (status)
            *status = TLLIB_ERROR;
    }
    mdlElmdscr_freeAll(&descriptor);
    return position;
}

UInt32 comSymbWrite_applyTagsToHeader(UInt32 filePos, DgnModelRef* model, const TLLIB_SYMBOLOGYDIALOG* settings,
                                      const ELEMENT_SYMBOLOGY* symbology, int* status, bool /*continuing*/,
                                      bool interactive, TChar* message)
{
    if (message)
        message[0] = 0;
    if (status)
        *status = TLLIB_SUCCESS;
    if (!settings || !filePos)
        return filePos;
    const TLLIB_SYMBOLOGYDIALOG* f = settings;
    bool anyTagSwitch = f->tagCountToggle || f->tagSetsToggle || f->tagDefinitionsToggle || f->tagSymbologyToggle ||
                        f->tagValuesToggle;
    MSElementDescr* descriptor = nullptr;
    if (!mdlElmdscr_read(&descriptor, filePos, model, 0, nullptr)) {
        if (status)
            *status = TLLIB_ERROR;
        return 0;
    }
    mdlElmdscr_freeAll(&descriptor);
    ELEMENT_SYMBOLOGY read{};
    const ELEMENT_SYMBOLOGY* e = symbology;
    if (!e) {
        MSElementDescr* d = nullptr;
        mdlElmdscr_read(&d, filePos, model, 0, nullptr);
        tlSymb_readFromElement(d, nullptr, filePos, model, &read);
        mdlElmdscr_freeAll(&d);
        e = &read;
    }
    if (!gSettings.config.bCheckAttachedTags || !anyTagSwitch)
        return settleCellTags(filePos, model, f, e, status, interactive, message);
    bool passed = checkCount(f, e, message) && checkSets(f, e, message) && checkTags(f, e, model, message);
    if (!passed) {
        if (status)
            *status = TLLIB_ERROR;
        return filePos;
    }
    // Tag symbology and tag values are not written yet: a feature that
    // carries them leaves the tags as they are and says so.
    if ((f->tagSymbologyToggle || f->tagValuesToggle) && (f->symbology.tagFeature[0] || f->symbology.tagValues[0])) {
        setMessage(message, u"WARNING: The tag values of the feature could not be written to the element.");
        if (status)
            *status = TLLIB_ERROR;
    }
    return filePos;
}
