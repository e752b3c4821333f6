// The design-file store: open files, models, elements, references, working
// models and the active model; the driver functions of msModel.h.
#include "msModel.h"
#include "msModelDriver.h"

#include "mdlModelRef.h"
#include "mdlSystemHooks.h"
#include "mdlSystemHooksDriver.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "dgnStore.h"
#include "mdlFile.h"
#include "mdlRefFile.h"
#include "msTcb.h"
#include "SelectionSetManager.h"

namespace {

// Read by dgnStore_releaseFile and the DgnModelRef destructor, which would otherwise reach back
// into a store that is being torn down.
bool g_storeGone = false;  // set while the store is destroyed at exit

// Owns the open files and the working models. master and active are plain pointers into what files
// and working own, so whoever removes an object must also clear the pointers to it.
struct Store
{
    // A destructor's body runs before the members are destroyed, so the flag is already up when
    // the files and their model references go.
    ~Store() { g_storeGone = true; }
    bool initialised = false;
    std::vector<std::unique_ptr<DgnFile>> files;
    DgnFile* master = nullptr;
    DgnModelRef* active = nullptr;
    std::vector<std::unique_ptr<DgnModelRef>> working;
    std::string lastError;
};

// Gives the store without building the default design file. Code that runs while that file is
// being built, or that merely records an error, uses this one.
Store& raw()
{
    static Store s;
    return s;
}

void createDefaultMaster();

// Gives the store with a master file in place: the first call builds an unnamed design file with
// one 3-D model named Default.
Store& store()
{
    Store& s = raw();
    if (!s.initialised) {
        // Raised before the build, so that a nested call would return the store instead of
        // starting a second default file.
        s.initialised = true;
        createDefaultMaster();
    }
    return s;
}

// Keeps the dimension count in tcb in step with the active model: 3 for a 3-D model, 2 otherwise.
// Without a tcb or a model the old count stays.
void setNdices(DgnModelRef* model)
{
    if (tcb && model && model->model)
        tcb->ndices = model->model->item.is3D ? 3 : 2;
}

void createDefaultMaster()
{
    Store& s = raw();
    DgnFile* file = dgnStore_newFile(WString(), DGNFILE_KIND_Design);
    DgnModel* model = dgnStore_newModel(file, 0, u"Default", DGNMODEL_TYPE_Design, true);
    dgnStore_setDefaultControlData(model);
    // Creating the file and its model marked the file modified; an untouched default file must not
    // look as if it had changes to save.
    file->modified = false;
    s.master = file;
    s.active = model->root.get();
    setNdices(s.active);
}

// True when the reference itself or one of its parents belongs to the file, so a nested reference
// of another file is also found to hang below this one.
bool modelRefInFile(const DgnModelRef* ref, const DgnFile* file)
{
    for (; ref; ref = ref->parent)
        if (ref->file == file)
            return true;
    return false;
}

// Element ids are unique across the whole file, not per model, so the index of each model is
// asked. Deleted elements stay in byId and keep their ids taken.
bool usedIdInFile(const DgnFile* file, UInt64 id)
{
    for (const auto& m : file->models)
        if (m->byId.count(id))
            return true;
    return false;
}

WString forwardSlashes(WString text)
{
    for (WChar& c : text)
        if (c == u'\\')
            c = u'/';
    return text;
}

// Names and paths the host keeps, "\\" and "/" alike.
bool sameText(const WString& a, const WString& b)
{
    return hostStrings_equalNoCase(forwardSlashes(a), forwardSlashes(b));
}

// The folder part of a path ("" for none), with its separator.
WString folderOf(const WString& path)
{
    size_t cut = path.find_last_of(u"/\\");
    return cut == WString::npos ? WString() : WString(path.substr(0, cut + 1));
}

// Null means that the attachment does not carry the parameter; the callers then apply their own
// default.
const RefParamValue* refParam(const RefAttachment* att, int number)
{
    if (!att)
        return nullptr;
    auto it = att->params.find(number);
    return it == att->params.end() ? nullptr : &it->second;
}

void loadRefsRec(DgnModelRef* ref, int remaining, bool includeUndisplayed);

// An attachment without the parameter counts as displayed.
bool attachmentDisplayed(RefAttachment* att)
{
    const RefParamValue* v = refParam(att, REFPARAM_Display);
    return !v || v->integer != 0;
}

// Opens and attaches the file and model of one attachment below ref.
std::unique_ptr<DgnModelRef> loadAttachment(DgnModelRef* ref, RefAttachment* att, int remaining,
                                            bool includeUndisplayed)
{
    // The child is returned even when its file or model cannot be found. file and model are then
    // null, and the attachment still has its place in the parent's refs.
    auto child = std::make_unique<DgnModelRef>();
    child->kind = DgnModelRef::Reference;
    child->parent = ref;
    child->attachment = att;
    child->nestLevel = ref->nestLevel + 1;
    // Kept so that dgnStore_loadRefs and dgnStore_loadHeldReference can later go on with the same
    // depth.
    child->remainingDepth = remaining;

    WString fileName;
    // The first non-empty text wins, so the portable name is a fallback for a missing or empty
    // file name.
    for (int number : {REFPARAM_FileName, REFPARAM_PortableName}) {
        const RefParamValue* v = refParam(att, number);
        if (v && v->kind == REFPARAMTYPE_Text && !v->text.empty()) {
            fileName = v->text;
            break;
        }
    }
    WString modelName;
    if (const RefParamValue* v = refParam(att, REFPARAM_ModelName))
        modelName = v->text;

    DgnFile* target = nullptr;
    if (!fileName.empty()) {
        WString resolved;
        // A relative name is taken from the folder of the file that holds the attachment, not from
        // the working directory.
        WString base = ref->file ? folderOf(ref->file->path) : WString();
        if (mdlFile_resolveRelativePath(&resolved, fileName.c_str(), base.c_str()) != SUCCESS)
            resolved = fileName;
        resolved = dgnStore_fullPath(resolved);
        // A model of the file itself, or of a file further up the chain.
        for (DgnModelRef* up = ref; up && !target; up = up->parent)
            if (up->file && !up->file->path.empty() && sameText(up->file->path, resolved))
                target = up->file;
        // The chain is searched first because a file reached again must be the same DgnFile: the
        // cycle test below compares model pointers, and a second copy would have different ones.
        if (!target && !dgnStore_existingSystemPath(resolved).empty()) {
            std::string reason;
            // dgnStore_openFile sets or clears the last error. The old text is put back so that
            // loading an attachment does not hide the result of the operation around it.
            std::string keep = dgnStore_lastError();
            target = dgnStore_openFile(resolved, true, &reason);
            dgnStore_setLastError(keep);
            // A newly opened file comes with one user, which now belongs to this reference and is
            // given back in its destructor. A file found in the chain is borrowed and not counted.
            if (target)
                child->holdsFile = true;
        }
        if (target)
            child->foundPath = target->path;
    }
    child->file = target;
    if (target) {
        child->model = modelName.empty() ? dgnStore_findModel(target, target->defaultModelId)
                                         : dgnStore_findModelByName(target, modelName);
    }
    // A model already in the chain above is shown but not descended again.
    bool cycle = false;
    // Suppose A attaches B and B attaches A: the inner A gets its model, but its attachments are
    // not loaded again, which ends the recursion.
    for (DgnModelRef* up = ref; up; up = up->parent)
        if (child->model && up->model == child->model)
            cycle = true;
    // Set even when nothing is loaded below, so that a plain dgnStore_loadRefs does not descend
    // past the depth limit or into a cycle.
    child->refsLoaded = true;
    if (child->model && !includeUndisplayed && !attachmentDisplayed(att)) {
        // not displayed: attached, but its model is not loaded
        child->heldModel = child->model;
        // The model waits in heldModel until dgnStore_loadHeldReference puts it back. Returning
        // here also skips the attachments below it.
        child->model = nullptr;
        return child;
    }
    // A negative depth has no limit, 0 stops here and a positive depth counts down. With 1, the
    // attachments of this model are loaded with 0 left, so theirs are not.
    if (child->model && !cycle && (remaining < 0 || remaining > 0))
        loadRefsRec(child.get(), remaining < 0 ? -1 : remaining - 1, includeUndisplayed);
    return child;
}

// Rebuilds the children of ref from the attachments of its model. Clearing the old ones destroys
// them, which gives back the files they hold.
void loadRefsRec(DgnModelRef* ref, int remaining, bool includeUndisplayed)
{
    ref->refs.clear();
    ref->refsLoaded = true;
    if (!ref->model)
        return;
    for (auto& att : ref->model->refs) {
        int childRemaining = remaining;
        // For a root or working model the remaining argument is not used, because each attachment
        // brings its own nest depth. Below a reference, the depth counted down by loadAttachment
        // applies.
        if (ref->kind != DgnModelRef::Reference) {
            // A direct attachment loads as many levels as its nest depth.
            childRemaining = 0;
            // A missing or negative nest depth counts as 0: the attachment itself is loaded, but
            // nothing below it.
            if (const RefParamValue* v = refParam(att.get(), REFPARAM_NestDepth))
                childRemaining = static_cast<int>(v->integer) < 0 ? 0 : static_cast<int>(v->integer);
        }
        ref->refs.push_back(loadAttachment(ref, att.get(), childRemaining, includeUndisplayed));
    }
}

std::string systemPathOf(const WString& path)
{
    std::string sys;
    if (mdlFile_getSystemPath(sys, path.c_str()) != SUCCESS)
        return std::string();
    return sys;
}

// Recognises the files of other programs by their first bytes, for a clear
// refusal.
std::string foreignKind(const std::string& sys)
{
    FILE* f = std::fopen(sys.c_str(), "rb");
    if (!f)
        return std::string();
    unsigned char b[8] = {};
    size_t n = std::fread(b, 1, sizeof b, f);
    std::fclose(f);
    if (n >= 4 && b[0] == 0xD0 && b[1] == 0xCF && b[2] == 0x11 && b[3] == 0xE0)
        return "a compound file that cannot be read as a design file of this host";
    if (n >= 4 && std::memcmp(b, "AC10", 4) == 0)
        return "a DWG drawing, which this host does not read";
    // A DXF text starts with the group code 0, right-aligned in three columns, followed by a line
    // end.
    if (n >= 4 && b[0] == ' ' && b[1] == ' ' && b[2] == '0' && (b[3] == '\r' || b[3] == '\n'))
        return "a DXF drawing, which this host does not read";
    // The top bit of the second byte is masked off before the type is compared. Two matching bytes
    // say little, so the little-endian word after them must also lie between 1 and 767; the bytes
    // FE 02 give 766 and pass.
    if (n >= 4 && ((b[1] & 0x7F) == 9 || (b[1] & 0x7F) == 5)) {
        int words = static_cast<int16_t>(b[2] | (b[3] << 8));
        if (words >= 1 && words <= 767)
            return "a version 7 design file or cell library, which this host does not read";
    }
    return std::string();
}

}  // namespace

// ---- property bags --------------------------------------------------------------
const WString* propertyBag_find(const PropertyBag& bag, const std::string& key)
{
    // Keys are compared exactly, and the first match counts.
    for (const auto& kv : bag)
        if (kv.first == key)
            return &kv.second;
    return nullptr;
}

// An existing key keeps its place and gets the new value; a new key goes to the end, so the order
// of the bag is stable.
void propertyBag_set(PropertyBag& bag, const std::string& key, const WString& value)
{
    for (auto& kv : bag)
        if (kv.first == key) {
            kv.second = value;
            return;
        }
    bag.emplace_back(key, value);
}

// ---- text ---------------------------------------------------------------------------
std::string dgnStore_toUtf8(const WString& text)
{
    Utf8String out;
    BeStringUtilities::WCharToUtf8(out, text.c_str());
    return out;
}

WString dgnStore_fromUtf8(const std::string& text)
{
    WString out;
    BeStringUtilities::Utf8ToWChar(out, text.c_str());
    return out;
}

double dgnStore_nowMs()
{
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// Goes through raw(), so that recording an error does not create the default design file.
void dgnStore_setLastError(const std::string& message) { raw().lastError = message; }
const std::string& dgnStore_lastError() { return raw().lastError; }

// With the working directory "/work", "./a.dgn" becomes "/work/a.dgn". Leading "./" parts are
// dropped, while "../" is left in the result. The path comes back unchanged when it is empty or
// absolute, or when the directory cannot be read.
WString dgnStore_fullPath(const WString& path)
{
    if (path.empty() || mdlFile_isAbsolutePath(path.c_str()))
        return path;
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd))
        return path;
    WString out = mdlFile_fromSystemPath(cwd);
    if (out.empty() || out.back() != u'/')
        out.push_back(u'/');
    WString rest = path;
    while (rest.size() >= 2 && rest[0] == u'.' && (rest[1] == u'/' || rest[1] == u'\\'))
        rest.erase(0, 2);
    return out + rest;
}

// Empty unless the path leads to a regular file, so a folder counts as not existing.
std::string dgnStore_existingSystemPath(const WString& path)
{
    std::string sys;
    if (path.empty() || mdlFile_resolveSystemPath(sys, path.c_str()) != SUCCESS)
        return std::string();
    struct stat st;
    if (::stat(sys.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::string();
    return sys;
}

// ---- files ----------------------------------------------------------------------------
std::vector<DgnFile*> dgnStore_files()
{
    std::vector<DgnFile*> out;
    for (auto& f : store().files)
        out.push_back(f.get());
    return out;
}

DgnFile* dgnStore_master() { return store().master; }
void dgnStore_setMaster(DgnFile* file) { store().master = file; }
DgnModelRef* dgnStore_active() { return store().active; }

// A null model is allowed and leaves no active model; the dimension count in tcb then keeps its
// last value.
void dgnStore_setActive(DgnModelRef* model)
{
    store().active = model;
    setNdices(model);
}

// The file is in the store's list on return, has one user and counts as modified.
DgnFile* dgnStore_newFile(const WString& path, int kind)
{
    auto file = std::make_unique<DgnFile>();
    file->path = path;
    file->kind = kind;
    file->format = DGNFILE_FORMAT_Container;
    file->created = file->lastSaved = dgnStore_nowMs();
    file->modified = true;
    return dgnStore_adoptFile(std::move(file));
}

// The store takes ownership, and the single user counted here stands for the caller, who balances
// it with dgnStore_releaseFile. It works on raw() because the default file is adopted while the
// store is still being set up.
DgnFile* dgnStore_adoptFile(std::unique_ptr<DgnFile> file)
{
    DgnFile* p = file.get();
    p->users = 1;
    raw().files.push_back(std::move(file));
    return p;
}

// Each hold needs its own dgnStore_releaseFile.
void dgnStore_holdFile(DgnFile* file)
{
    if (file)
        ++file->users;
}

// Compares addresses without looking into the file, so a pointer to a file that has since been
// closed may be passed.
bool dgnStore_isOpen(const DgnFile* file)
{
    for (auto& f : raw().files)
        if (f.get() == file)
            return true;
    return false;
}

// Gives back one user and closes the file when none is left: from 2 users the count drops to 1 and
// the file stays open.
void dgnStore_releaseFile(DgnFile* file)
{
    if (g_storeGone || !file)
        return;
    Store& s = raw();
    auto it = std::find_if(s.files.begin(), s.files.end(), [&](const auto& f) { return f.get() == file; });
    // The search comes before the decrement, so a file that is not in the list is not touched.
    if (it == s.files.end() || --file->users > 0)
        return;
    // The file is taken out of the list before it is destroyed. Its references may release other
    // files, which comes back into this function and changes the same list; an iterator held
    // across that would be invalid.
    std::unique_ptr<DgnFile> closing = std::move(*it);
    // Called while the elements of the file still exist.
    dgnUndo_fileClosing();
    s.files.erase(it);
    if (s.master == file)
        s.master = nullptr;
    // Done before the working models are erased, because active may be one of them and the test
    // follows its parent chain.
    if (s.active && modelRefInFile(s.active, file))
        s.active = nullptr;
    s.working.erase(std::remove_if(s.working.begin(), s.working.end(), [&](const auto& w) { return w->file == file; }),
                    s.working.end());
    // The list, master and active are up to date by now, so the nested releases set off here find
    // a consistent store.
    closing.reset();
}

// Reads the file and adds it to the store with one user, which the caller must release. Files
// already open are not looked up: opening the same path twice gives two independent copies. On
// failure it returns null, and the message goes to the last error and to reason.
DgnFile* dgnStore_openFile(const WString& pathIn, bool readOnly, std::string* reason)
{
    std::string message;
    WString path = dgnStore_fullPath(pathIn);
    std::string shown = dgnStore_toUtf8(pathIn);
    std::string sys = dgnStore_existingSystemPath(path);
    std::unique_ptr<DgnFile> file;
    int format = DGNFILE_FORMAT_Unknown;
    if (pathIn.empty()) {
        message = "No design file was named.";
    } else if (sys.empty()) {
        message = "The design file '" + shown + "' was not found.";
    } else if (dgnText_isTextForm(sys)) {
        format = DGNFILE_FORMAT_Text;
        file = dgnText_read(sys, &message);
    } else if (dgnBinary_isContainer(sys)) {
        format = DGNFILE_FORMAT_Container;
        file = dgnBinary_read(sys, &message);
    } else {
        // Neither reader recognised the file, so its first bytes are used just to word the
        // refusal.
        std::string kind = foreignKind(sys);
        message =
            kind.empty() ? "'" + shown + "' is not a design file of this host." : "'" + shown + "' is " + kind + ".";
    }
    if (!file) {
        // A known format means that one of the readers ran and failed, so its message is put into
        // a sentence. The other messages are already complete.
        if (format != DGNFILE_FORMAT_Unknown)
            message = "'" + shown + "' cannot be read as a design file: " + message;
        dgnStore_setLastError(message);
        if (reason)
            *reason = message;
        return nullptr;
    }
    file->path = path;
    file->format = format;
    // A file that the process may not write is read-only even when write access was asked for.
    file->readOnly = readOnly || ::access(sys.c_str(), W_OK) != 0;
    file->modified = false;
    dgnStore_setLastError(std::string());
    return dgnStore_adoptFile(std::move(file));
}

// Writes the file out but leaves its path, format and modified flag alone; dgnhost_saveDesignFile
// updates those after a success.
bool dgnStore_saveFile(DgnFile* file, const WString& pathIn, int format, std::string* reason)
{
    std::string message;
    WString path = dgnStore_fullPath(pathIn);
    std::string sys = systemPathOf(path);
    bool ok = false;
    if (!file) {
        message = "No design file to save.";
    } else if (sys.empty()) {
        message = "No file name to save the design file to.";
    } else if (format != DGNFILE_FORMAT_Container && format != DGNFILE_FORMAT_Text) {
        message = "The design file cannot be saved in format " + std::to_string(format) + ".";
    } else {
        double savedBefore = file->lastSaved;
        // Set before writing, so that the writer is given the file with its new save time. A
        // failed save puts the old time back.
        file->lastSaved = dgnStore_nowMs();
        if (file->created <= 0.0)
            file->created = file->lastSaved;
        // The data goes to a file beside the target, which is then renamed over it. A write that
        // fails part way thus leaves the previous design file intact.
        std::string temp = sys + ".saving";
        ok =
            format == DGNFILE_FORMAT_Text ? dgnText_write(file, temp, &message) : dgnBinary_write(file, temp, &message);
        if (ok && std::rename(temp.c_str(), sys.c_str()) != 0) {
            message = "'" + dgnStore_toUtf8(pathIn) + "' cannot be written: " + std::strerror(errno) + ".";
            ok = false;
        }
        if (!ok) {
            std::remove(temp.c_str());
            file->lastSaved = savedBefore;
        }
    }
    if (!ok) {
        dgnStore_setLastError(message);
        if (reason)
            *reason = message;
        return false;
    }
    dgnStore_setLastError(std::string());
    return true;
}

// ---- models -----------------------------------------------------------------------------
DgnModel* dgnStore_newModel(DgnFile* file, int id, const WString& name, int type, bool is3D)
{
    if (!file)
        return nullptr;
    auto model = std::make_unique<DgnModel>();
    DgnModel* m = model.get();
    m->file = file;
    // A negative id asks for the next free one; an id of 0 or more is taken as given, without a
    // search for duplicates.
    m->item.modelId = id < 0 ? file->nextModelId : id;
    m->item.name = name;
    m->item.type = type;
    m->item.is3D = is3D;
    m->item.model = m;
    // Each model owns one root reference, the handle under which it becomes active and carries its
    // loaded attachments.
    m->root = std::make_unique<DgnModelRef>();
    m->root->kind = DgnModelRef::Root;
    m->root->file = file;
    m->root->model = m;
    // Keeps the counter above the ids in use: id 5 with the counter at 1 moves it to 6, id 0 with
    // the counter at 3 leaves it at 3.
    file->nextModelId = std::max(file->nextModelId, m->item.modelId + 1);
    file->models.push_back(std::move(model));
    file->modified = true;
    return m;
}

void dgnStore_setDefaultControlData(DgnModel* model)
{
    if (!model)
        return;
    ControlEntry level;
    level.number = 64;
    level.name = u"Default";
    level.props.emplace_back("code", u"0");
    model->levels.push_back(level);
}

DgnModel* dgnStore_findModel(DgnFile* file, int modelId)
{
    if (!file)
        return nullptr;
    for (auto& m : file->models)
        if (m->item.modelId == modelId)
            return m.get();
    return nullptr;
}

DgnModel* dgnStore_findModelByName(DgnFile* file, const WString& name)
{
    if (!file)
        return nullptr;
    for (auto& m : file->models)
        if (m->item.name == name)
            return m.get();
    // The loose comparison, without regard to case or slash direction, comes second. With models
    // "Plan" and "plan" in one file, each can still be found by its exact name.
    for (auto& m : file->models)
        if (sameText(m->item.name, name))
            return m.get();
    return nullptr;
}

// Attachments are loaded on the first activation; later ones reuse them.
void dgnStore_activateModel(DgnModel* model)
{
    if (!model)
        return;
    if (!model->root->refsLoaded)
        dgnStore_loadRefs(model->root.get(), false);
    dgnStore_setActive(model->root.get());
}

// ---- elements -----------------------------------------------------------------------------
bool dgnStore_checkRecord(const uint8_t* bytes, size_t available, std::string* reason)
{
    auto refuse = [&](const std::string& why) {
        if (reason)
            *reason = why;
        return false;
    };
    // The length is checked before the header is read, because the tests below take their numbers
    // from it.
    if (!bytes || available < static_cast<size_t>(ELM_HEADER_SIZE))
        return refuse("the element record is shorter than its header");
    const Elm_hdr* h = reinterpret_cast<const Elm_hdr*>(bytes);
    // Sizes and offsets in the header count 16-bit words: an elementSize of 100 needs 200 bytes.
    UInt32 words = h->elementSize;
    if (words < static_cast<UInt32>(MIN_ELEMENT_WORDS))
        return refuse("the element's size (" + std::to_string(words) + " words) is smaller than its header");
    if (words > static_cast<UInt32>(MAX_ELEMENT_WORDS))
        return refuse("the element's size (" + std::to_string(words) + " words) exceeds the largest element");
    if (static_cast<size_t>(words) * 2 > available)
        return refuse("the element's size (" + std::to_string(words) + " words) points past the end of its record");
    // An offset of 0 passes unchecked. Otherwise it must lie behind the header and may equal the
    // size, in which case no attribute data follows.
    if (h->attrOffset != 0 && (h->attrOffset < static_cast<UInt32>(MIN_ELEMENT_WORDS) || h->attrOffset > words))
        return refuse("the element's attribute offset (" + std::to_string(h->attrOffset) +
                      " words) lies outside the element");
    if ((h->flags & ELMFLAG_Graphic) && words * 2 < static_cast<UInt32>(DISP_HEADER_END))
        return refuse("the graphic element is shorter than its display header");
    return true;
}

namespace {

// Shared end of the append functions: checks and copies the record, settles its id, indexes it and
// links it to its parent. filePos must be above the positions already in the model, since the list
// is searched by bisection. With exact set, an id already in use is refused instead of replaced.
ElementRefEntry* appendRecord(DgnModel* model, ElementRefEntry* parent, const MSElement* el, UInt32 filePos, bool exact,
                              std::string* reason)
{
    if (!model || !el) {
        if (reason)
            *reason = "no model or element";
        return nullptr;
    }
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(el);
    size_t size = static_cast<size_t>(el->ehdr.elementSize) * 2;
    // The record's own size serves as the available length, raised to the header size so that the
    // remaining header checks can run on a record that claims to be shorter.
    if (!dgnStore_checkRecord(bytes, size < ELM_HEADER_SIZE ? ELM_HEADER_SIZE : size, reason))
        return nullptr;
    auto entry = std::make_unique<ElementRefEntry>();
    entry->model = model;
    entry->parent = parent;
    entry->filePos = filePos;
    // Copies as many bytes as the header states, not the whole MSElement.
    entry->data.assign(bytes, bytes + size);
    DgnFile* file = model->file;
    UInt64 id = el->ehdr.uniqueId;
    // Id 0 asks for a new id, even with exact set.
    if (id == 0 || usedIdInFile(file, id)) {
        if (exact && id != 0) {
            if (reason)
                *reason = "the element id " + std::to_string(id) + " is used twice";
            return nullptr;
        }
        id = file->nextElementId++;
    }
    // Keeps the counter above the ids in use, so that a number drawn from it is free: id 500 with
    // the counter at 20 moves it to 501.
    if (id >= file->nextElementId)
        file->nextElementId = id + 1;
    entry->el()->ehdr.uniqueId = id;
    ElementRefEntry* p = entry.get();
    model->byId[id] = p;
    model->nextFilePos = std::max(model->nextFilePos, filePos + 1);
    model->elements.push_back(std::move(entry));
    if (parent) {
        // Reported before the list of components changes, while the parent still has its old
        // state.
        dgnUndo_changing(parent);
        parent->children.push_back(p);
    }
    dgnUndo_added(p);
    file->modified = true;
    return p;
}

void collectDescendants(ElementRefEntry* e, std::unordered_map<UInt64, ElementRefEntry*>& out)
{
    for (ElementRefEntry* c : e->children) {
        out[c->el()->ehdr.uniqueId] = c;
        collectDescendants(c, out);
    }
}

// Rebuilds the components of entry in the order of the descriptor chain. Components known by id
// are reused and removed from old; the others are appended as new. If the old ones are 5, 6 and 7
// and the chain holds 7, 5 and 0, the result is 7, 5 and a new one, while 6 stays in old for the
// caller to delete.
bool replaceChildren(ElementRefEntry* entry, const MSElementDescr* first,
                     std::unordered_map<UInt64, ElementRefEntry*>& old, std::string* reason)
{
    entry->children.clear();
    for (const MSElementDescr* d = first; d; d = d->h.next) {
        ElementRefEntry* c = nullptr;
        auto it = old.find(d->el.ehdr.uniqueId);
        if (d->el.ehdr.uniqueId != 0 && it != old.end()) {
            c = it->second;
            // Each old component can be claimed once. A second descriptor with the same id is
            // treated as new and gets its own id.
            old.erase(it);
            if (!dgnStore_replaceRecord(c, &d->el, reason))
                return false;
            c->parent = entry;
            // Needed for reused components; for new ones, appendRecord has already added them to
            // the parent.
            entry->children.push_back(c);
        } else {
            // A new component: appended without its components, which follow.
            MSElementDescr* dd = const_cast<MSElementDescr*>(d);
            c = appendRecord(entry->model, entry, &d->el, entry->model->nextFilePos, false, reason);
            if (!c)
                return false;
            // The caller's descriptor receives the id the store assigned, so a later replacement
            // with it finds this component again.
            dd->el.ehdr.uniqueId = c->el()->ehdr.uniqueId;
            dd->h.elementRef = c;
        }
        const_cast<MSElementDescr*>(d)->h.elementRef = c;
        if (!replaceChildren(c, d->h.firstComponent, old, reason))
            return false;
    }
    return true;
}

}  // namespace

ElementRefEntry* dgnStore_appendElement(DgnModel* model, ElementRefEntry* parent, const MSElement* el,
                                        std::string* reason)
{
    DgnUndoOperation operation;
    return model ? appendRecord(model, parent, el, model->nextFilePos, false, reason) : nullptr;
}

// Keeps the position and id of the record instead of assigning them. The position must be above 0
// and above that of the last element, and an id already used in the file is an error.
ElementRefEntry* dgnStore_appendElementAt(DgnModel* model, ElementRefEntry* parent, const MSElement* el, UInt32 filePos,
                                          std::string* reason)
{
    DgnUndoOperation operation;
    if (!model)
        return nullptr;
    if (filePos == 0 || (!model->elements.empty() && filePos <= model->elements.back()->filePos)) {
        if (reason)
            *reason = "the file position " + std::to_string(filePos) + " does not follow the one before it";
        return nullptr;
    }
    return appendRecord(model, parent, el, filePos, true, reason);
}

// Appends the element and then its components, depth first, each below the entry just made for its
// parent.
ElementRefEntry* dgnStore_appendDescr(DgnModel* model, ElementRefEntry* parent, const MSElementDescr* dscr,
                                      std::string* reason)
{
    DgnUndoOperation operation;
    if (!model || !dscr)
        return nullptr;
    ElementRefEntry* entry = dgnStore_appendElement(model, parent, &dscr->el, reason);
    if (!entry)
        return nullptr;
    // The descriptor is const for its content; the assigned ids and element references are still
    // written back, so that the caller can find the stored elements.
    MSElementDescr* d = const_cast<MSElementDescr*>(dscr);
    d->el.ehdr.uniqueId = entry->el()->ehdr.uniqueId;
    d->h.elementRef = entry;
    for (const MSElementDescr* c = dscr->h.firstComponent; c; c = c->h.next)
        if (!dgnStore_appendDescr(model, entry, c, reason))
            return nullptr;
    return entry;
}

// Replaces the bytes of the record and keeps its id, position and place in the tree. The id in el
// is ignored, because byId finds the entry by the old one.
bool dgnStore_replaceRecord(ElementRefEntry* entry, const MSElement* el, std::string* reason)
{
    DgnUndoOperation operation;
    if (!entry || !el)
        return false;
    size_t size = static_cast<size_t>(el->ehdr.elementSize) * 2;
    if (!dgnStore_checkRecord(reinterpret_cast<const uint8_t*>(el), size < ELM_HEADER_SIZE ? ELM_HEADER_SIZE : size,
                              reason))
        return false;
    // Reported before the bytes change, while the entry still holds its old record.
    dgnUndo_changing(entry);
    UInt64 id = entry->el()->ehdr.uniqueId;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(el);
    entry->data.assign(bytes, bytes + size);
    entry->el()->ehdr.uniqueId = id;
    entry->model->file->modified = true;
    return true;
}

bool dgnStore_replaceDescr(ElementRefEntry* entry, const MSElementDescr* dscr, std::string* reason)
{
    DgnUndoOperation operation;
    if (!entry || !dscr || !dgnStore_replaceRecord(entry, &dscr->el, reason))
        return false;
    const_cast<MSElementDescr*>(dscr)->h.elementRef = entry;
    std::unordered_map<UInt64, ElementRefEntry*> old;
    // Collected before replaceChildren clears the list of components, after which they could not
    // be reached from here.
    collectDescendants(entry, old);
    if (!replaceChildren(entry, dscr->h.firstComponent, old, reason))
        return false;
    for (auto& kv : old) {
        kv.second->parent = nullptr;
        dgnStore_markDeleted(kv.second);
    }
    return true;
}

// Sets a flag on the element and its components and frees nothing. The records stay in elements
// and byId, so pointers to them remain valid and their ids are not given out again.
void dgnStore_markDeleted(ElementRefEntry* entry)
{
    DgnUndoOperation operation;
    if (!entry)
        return;
    dgnUndo_changing(entry);
    entry->el()->ehdr.flags |= ELMFLAG_Deleted;
    entry->model->file->modified = true;
    for (ElementRefEntry* c : entry->children)
        dgnStore_markDeleted(c);
}

// Deleted elements are found as well; the caller checks the flag if it matters.
ElementRefEntry* dgnStore_findById(DgnModel* model, UInt64 id)
{
    if (!model)
        return nullptr;
    auto it = model->byId.find(id);
    return it == model->byId.end() ? nullptr : it->second;
}

ElementRefEntry* dgnStore_findByPos(DgnModel* model, UInt32 filePos)
{
    if (!model)
        return nullptr;
    auto& v = model->elements;
    // Bisection needs elements in ascending file position, which the append functions guarantee.
    auto it = std::lower_bound(v.begin(), v.end(), filePos,
                               [](const std::unique_ptr<ElementRefEntry>& e, UInt32 pos) { return e->filePos < pos; });
    return it != v.end() && (*it)->filePos == filePos ? it->get() : nullptr;
}

ElementRefEntry* dgnStore_topLevel(ElementRefEntry* entry)
{
    while (entry && entry->parent)
        entry = entry->parent;
    return entry;
}

// Gives the first element strictly after filePos that is no component, deleted ones included.
// Passing the position of the last result walks the model: with elements at 1, 2 and 3, where 2 is
// a component, 1 leads to 3.
ElementRefEntry* dgnStore_nextTopLevel(DgnModel* model, UInt32 filePos)
{
    if (!model)
        return nullptr;
    auto& v = model->elements;
    auto it = std::upper_bound(v.begin(), v.end(), filePos,
                               [](UInt32 pos, const std::unique_ptr<ElementRefEntry>& e) { return pos < e->filePos; });
    for (; it != v.end(); ++it)
        if (!(*it)->parent)
            return it->get();
    return nullptr;
}

// One unreadable component at any depth makes the whole element unreadable.
bool dgnStore_isUnreadable(const ElementRefEntry* entry)
{
    if (!entry)
        return false;
    if (entry->unreadable)
        return true;
    for (const ElementRefEntry* c : entry->children)
        if (dgnStore_isUnreadable(c))
            return true;
    return false;
}

// ---- references and working models ------------------------------------------------------
DgnModelRef::~DgnModelRef()
{
    // The nested references go first, while this one, their parent, is still whole.
    refs.clear();
    if (!g_storeGone)
        SelectionSetManager::GetManager().DropModelRef(this);
    // A reference that opened its file gives its user back here, which may close the file. The
    // others borrowed theirs and release nothing.
    if (holdsFile && file && !g_storeGone) {
        DgnFile* f = file;
        file = nullptr;
        dgnStore_releaseFile(f);
    }
}

// Does nothing when the attachments are loaded and no reload is asked for. A reference goes on
// with the depth left to it, while other models take the depth from each attachment.
void dgnStore_loadRefs(DgnModelRef* model, bool reload, bool includeUndisplayed)
{
    if (!model || (model->refsLoaded && !reload))
        return;
    loadRefsRec(model, model->kind == DgnModelRef::Reference ? model->remainingDepth : -1, includeUndisplayed);
}

// Completes a reference that was attached while not displayed; without a held model it does
// nothing.
void dgnStore_loadHeldReference(DgnModelRef* reference)
{
    if (!reference || !reference->heldModel)
        return;
    reference->model = reference->heldModel;
    reference->heldModel = nullptr;
    // loadAttachment returned before it descended, so the cycle test and the countdown of the
    // depth are repeated here.
    bool cycle = false;
    for (DgnModelRef* up = reference->parent; up; up = up->parent)
        if (up->model == reference->model)
            cycle = true;
    reference->refsLoaded = true;
    int remaining = reference->remainingDepth;
    if (!cycle && (remaining < 0 || remaining > 0))
        loadRefsRec(reference, remaining < 0 ? -1 : remaining - 1, false);
}

// Destroys the nested references and gives back the files they hold. Clearing the flag lets the
// next dgnStore_loadRefs build them again.
void dgnStore_unloadRefs(DgnModelRef* model)
{
    if (!model)
        return;
    model->refs.clear();
    model->refsLoaded = false;
}

// Makes a further reference to the model, owned by the store and independent of the model's root.
// It lives until dgnStore_freeWorking or until its file is closed.
DgnModelRef* dgnStore_newWorking(DgnModel* model)
{
    if (!model)
        return nullptr;
    auto ref = std::make_unique<DgnModelRef>();
    ref->kind = DgnModelRef::Working;
    ref->file = model->file;
    ref->model = model;
    DgnModelRef* p = ref.get();
    store().working.push_back(std::move(ref));
    return p;
}

// False for a pointer that is no working model, which is compared by address and left alone.
bool dgnStore_freeWorking(DgnModelRef* model)
{
    Store& s = store();
    auto it = std::find_if(s.working.begin(), s.working.end(), [&](const auto& w) { return w.get() == model; });
    if (it == s.working.end())
        return false;
    if (s.active == model)
        s.active = nullptr;
    // Moved out first, so that the destructor runs after the erase. It may release files, and
    // dgnStore_releaseFile edits this same list.
    std::unique_ptr<DgnModelRef> freeing = std::move(*it);
    s.working.erase(it);
    return true;
}

int dgnStore_workingCount() { return static_cast<int>(store().working.size()); }

// ---- driver -------------------------------------------------------------------------------
DgnModelRefP dgnhost_createModel(const MSModelInfo* info)
{
    // dgnStore_newFile works on raw(). Without this call the default file could be built after
    // this one, and would then take over master and active.
    store();
    DgnFile* file = dgnStore_newFile(WString(), DGNFILE_KIND_Design);
    DgnModel* model = dgnStore_newModel(file, 0, u"Default", DGNMODEL_TYPE_Design, true);
    dgnStore_setDefaultControlData(model);
    if (info)
        model->info = *info;
    else
        model->hasInfo = false;
    // The labels may come from the caller; the last unit is forced to zero so that they end within
    // their arrays.
    model->info.masterLabel[MODELINFO_LABEL_SIZE - 1] = 0;
    model->info.subLabel[MODELINFO_LABEL_SIZE - 1] = 0;
    return model->root.get();
}

// Closes the whole file of a root model. Other kinds of model and the master file are left alone.
void dgnhost_freeModel(DgnModelRefP model)
{
    Store& s = store();
    if (!model || model->kind != DgnModelRef::Root || !model->file || model->file == s.master)
        return;
    DgnFile* file = model->file;
    // Forces the close, whatever number of users the file had.
    file->users = 1;
    dgnStore_releaseFile(file);
}

void dgnhost_setActiveModel(DgnModelRefP model)
{
    store();
    dgnStore_setActive(model);
}

// Brings the store back to its first state: everything is closed, then a new default file is
// built.
void dgnhost_resetActiveModel()
{
    Store& s = store();
    s.working.clear();
    s.active = nullptr;
    s.master = nullptr;
    std::vector<DgnFile*> open;
    for (auto& f : s.files)
        open.push_back(f.get());
    // Unloading the references of one file can close others in this copied list, so each is looked
    // up by address before it is used.
    for (DgnFile* f : open)
        if (dgnStore_isOpen(f))
            for (auto& m : f->models)
                dgnStore_unloadRefs(m->root.get());
    // Closing a file may close more than one, so the end of the list is read anew each time.
    while (!s.files.empty()) {
        DgnFile* f = s.files.back().get();
        f->users = 1;
        dgnStore_releaseFile(f);
    }
    s.lastError.clear();
    // initialised is still set, so store() would not build the default file by itself.
    createDefaultMaster();
}

StatusInt dgnhost_setActiveModelUnits(double uorPerSub, double subPerMaster, const WChar* masterLabel,
                                      const WChar* subLabel)
{
    MSModelInfo* info = mdlModelRef_getModelInfo(mdlModelRef_getActive());
    if (!info)
        return ERROR;
    info->uorPerSub = uorPerSub;
    info->subPerMaster = subPerMaster;
    // Copies at most MODELINFO_LABEL_SIZE - 1 units and ends the label with a zero; a longer label
    // is cut.
    auto copy = [](WChar* out, const WChar* label) {
        int n = 0;
        for (; n < MODELINFO_LABEL_SIZE - 1 && label[n]; ++n)
            out[n] = label[n];
        out[n] = 0;
    };
    if (masterLabel)
        copy(info->masterLabel, masterLabel);
    if (subLabel)
        copy(info->subLabel, subLabel);
    return SUCCESS;
}

// The new file is opened and its model found before the old one is touched, so a failure leaves
// the current design as it was.
StatusInt dgnhost_openDesignFile(const WChar* path, const WChar* modelName, bool readOnly)
{
    Store& s = store();
    DgnFile* file = dgnStore_openFile(WString(path), readOnly, nullptr);
    if (!file)
        return ERROR;
    DgnModel* model = (modelName && modelName[0]) ? dgnStore_findModelByName(file, modelName)
                                                  : dgnStore_findModel(file, file->defaultModelId);
    // The first model stands in for a missing default model, but not for a model the caller named
    // and that does not exist.
    if (!model && !(modelName && modelName[0]) && !file->models.empty())
        model = file->models.front().get();
    if (!model) {
        std::string why = modelName && modelName[0] ? "'" + dgnStore_toUtf8(WString(path)) + "' has no model '" +
                                                          dgnStore_toUtf8(WString(modelName)) + "'."
                                                    : "'" + dgnStore_toUtf8(WString(path)) + "' has no models.";
        dgnStore_releaseFile(file);
        dgnStore_setLastError(why);
        return ERROR;
    }
    DgnFile* old = s.master;
    // Applications hear the old file close, then the new one open and its
    // model become active.
    dgnhost_fireNewDesignFile(old ? old->path.c_str() : u"", NEWFILE_STATE_Closing);
    // master moves to the new file before the old one is released, so that the release does not
    // reset it. An active model of a closing old file is cleared there, and dgnStore_activateModel
    // then sets the new one.
    s.master = file;
    if (old && old != file)
        dgnStore_releaseFile(old);
    dgnStore_activateModel(model);
    dgnhost_fireNewDesignFile(file->path.c_str(), NEWFILE_STATE_Opened);
    dgnhost_fireModelChanged(mdlModelRef_getActive(), MODELCHANGE_Activated);
    return SUCCESS;
}

// Saves the master file, under a new name when path is given. The open file then takes over that
// path and format, as with a "save as".
StatusInt dgnhost_saveDesignFile(const WChar* path, int format)
{
    DgnFile* file = store().master;
    if (!file) {
        dgnStore_setLastError("No design file is active.");
        return ERROR;
    }
    WString target = path && path[0] ? WString(path) : file->path;
    // Format 0 means that the function chooses. A given name ending in ".txt", in any case,
    // selects the text form and other names the container: "plan.TXT" becomes text. Without a name
    // the file keeps the text form if it had it.
    if (format == 0) {
        if (path && path[0]) {
            size_t n = target.size();
            bool txt = n >= 4 && sameText(WString(target.substr(n - 4)), u".txt");
            format = txt ? DGNFILE_FORMAT_Text : DGNFILE_FORMAT_Container;
        } else {
            format = file->format == DGNFILE_FORMAT_Text ? DGNFILE_FORMAT_Text : DGNFILE_FORMAT_Container;
        }
    }
    // Read-only forbids saving a file over itself; saving it under a given name is allowed and
    // clears the mark below.
    if (!(path && path[0]) && file->readOnly) {
        dgnStore_setLastError("The design file '" + dgnStore_toUtf8(file->path) + "' is open read-only.");
        return ERROR;
    }
    if (!dgnStore_saveFile(file, target, format, nullptr))
        return ERROR;
    file->path = dgnStore_fullPath(target);
    file->format = format;
    file->modified = false;
    if (path && path[0])
        file->readOnly = false;
    return SUCCESS;
}

StatusInt dgnhost_convertDesignFile(const WChar* inPath, const WChar* outPath, int format)
{
    store();
    // Works on a copy of its own, so the master file and the active model are not affected.
    DgnFile* file = dgnStore_openFile(WString(inPath), true, nullptr);
    if (!file)
        return ERROR;
    if (format == 0) {
        WString out(outPath ? outPath : u"");
        size_t n = out.size();
        format =
            n >= 4 && sameText(WString(out.substr(n - 4)), u".txt") ? DGNFILE_FORMAT_Text : DGNFILE_FORMAT_Container;
    }
    // The times of the file stay as they were read: a conversion is no save.
    double saved = file->lastSaved;
    std::string reason;
    std::string sys = systemPathOf(dgnStore_fullPath(WString(outPath ? outPath : u"")));
    // An output name that cannot be turned into a system path, or an unknown format, fails without
    // a reason; the general message below then stands in.
    bool ok = !sys.empty() && (format == DGNFILE_FORMAT_Text        ? dgnText_write(file, sys, &reason)
                               : format == DGNFILE_FORMAT_Container ? dgnBinary_write(file, sys, &reason)
                                                                    : false);
    file->lastSaved = saved;
    dgnStore_releaseFile(file);
    if (!ok) {
        dgnStore_setLastError(reason.empty() ? "The design file cannot be written in that format." : reason);
        return ERROR;
    }
    dgnStore_setLastError(std::string());
    return SUCCESS;
}

namespace {

// Opens the file read-only for a moment and gives what describe makes of it.
StatusInt describeDesignFile(WString* text, const WChar* path, std::string (*describe)(const DgnFile&))
{
    // The text is set after a successful open; on failure it keeps its old content and the last
    // error tells why.
    store();
    if (!text)
        return ERROR;
    DgnFile* file = dgnStore_openFile(WString(path), true, nullptr);
    if (!file)
        return ERROR;
    *text = dgnStore_fromUtf8(describe(*file));
    dgnStore_releaseFile(file);
    return SUCCESS;
}

}  // namespace

StatusInt dgnhost_dumpDesignFile(WString* text, const WChar* path)
{
    return describeDesignFile(text, path, [](const DgnFile& file) { return dgnText_toString(&file); });
}

WString dgnhost_dumpMasterFile()
{
    DgnFile* file = store().master;
    return file ? dgnStore_fromUtf8(dgnText_toString(file)) : WString();
}

// Replaces the master file with one read from text in memory, in the same order as
// dgnhost_openDesignFile, but without firing its notifications. Without a path the new file has no
// name.
StatusInt dgnhost_loadDesignText(const char* utf8Text, const WChar* path)
{
    Store& s = store();
    std::string reason;
    std::unique_ptr<DgnFile> read = dgnText_readString(utf8Text ? utf8Text : "", &reason);
    if (!read) {
        dgnStore_setLastError("The text form cannot be read: " + reason);
        return ERROR;
    }
    read->path = path && path[0] ? dgnStore_fullPath(WString(path)) : WString();
    read->format = DGNFILE_FORMAT_Text;
    read->modified = false;
    DgnFile* file = dgnStore_adoptFile(std::move(read));
    DgnModel* model = dgnStore_findModel(file, file->defaultModelId);
    if (!model && !file->models.empty())
        model = file->models.front().get();
    if (!model) {
        dgnStore_releaseFile(file);
        dgnStore_setLastError("The text form holds no model.");
        return ERROR;
    }
    DgnFile* old = s.master;
    s.master = file;
    if (old && old != file)
        dgnStore_releaseFile(old);
    dgnStore_activateModel(model);
    dgnStore_setLastError(std::string());
    return SUCCESS;
}

WString dgnhost_lastFileError() { return dgnStore_fromUtf8(dgnStore_lastError()); }

int dgnhost_workingModelCount() { return dgnStore_workingCount(); }

// Returns 0 when the key-in was carried out and 1 when it was not recognised or had a bad value.
// Case and extra blanks do not matter: "AnnotationScale  Add 2.5" sets the scale to 2.5 and turns
// it on.
int dgnhost_designKeyin(const WChar* keyin)
{
    if (!keyin)
        return 1;
    std::string text = dgnStore_toUtf8(WString(keyin));
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        size_t j = i;
        while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j])))
            ++j;
        if (j > i)
            words.push_back(text.substr(i, j - i));
        i = j;
    }
    DgnModelRef* active = dgnStore_active();
    if (words.size() < 2 || words[0] != "annotationscale" || !active || !active->model)
        return 1;
    DgnModel* m = active->model;
    if (words[1] == "remove" && words.size() == 2) {
        // Turning the scale off erases the flag; the stored scale itself remains.
        m->flags.erase(MODELFLAG_AnnotationScaleOn);
        m->file->modified = true;
        return 0;
    }
    if ((words[1] == "add" || words[1] == "change") && words.size() == 3) {
        double scale = 0.0;
        const char* b = words[2].c_str();
        const char* e = b + words[2].size();
        auto parsed = std::from_chars(b, e, scale);
        // The whole word must be a number, so "2x" is refused because parsing stops at the x. The
        // negated comparison refuses NaN as well as zero and negative values.
        if (parsed.ec != std::errc() || parsed.ptr != e || !(scale > 0.0))
            return 1;
        m->annotationScale = scale;
        m->flags[MODELFLAG_AnnotationScaleOn] = 1;
        m->file->modified = true;
        return 0;
    }
    return 1;
}

namespace {

// One line a model: id, quoted name, type, 2-D or 3-D, the numbers of its
// top-level elements (and of them graphic and deleted) and references.
std::string modelListing(const DgnFile& file)
{
    std::string out;
    for (auto& m : file.models) {
        size_t top = 0, graphic = 0, deleted = 0;
        for (auto& e : m->elements) {
            // Components are counted with the element they belong to.
            if (e->parent)
                continue;
            // The graphic and deleted counts are taken from this same total and may overlap: a
            // single deleted line gives "1 elements (1 graphic, 1 deleted)".
            ++top;
            if (e->el()->ehdr.flags & ELMFLAG_Graphic)
                ++graphic;
            if (e->el()->ehdr.flags & ELMFLAG_Deleted)
                ++deleted;
        }
        const char* type = m->item.type == DGNMODEL_TYPE_Sheet  ? "sheet"
                           : m->item.type == DGNMODEL_TYPE_Cell ? "cell"
                                                                : "design";
        out += "model " + std::to_string(m->item.modelId) + " \"" + dgnStore_toUtf8(m->item.name) + "\" " + type +
               (m->item.is3D ? " 3-D" : " 2-D") + (m->item.modelId == file.defaultModelId ? " default" : "") + ": " +
               std::to_string(top) + " elements (" + std::to_string(graphic) + " graphic, " + std::to_string(deleted) +
               " deleted), " + std::to_string(m->refs.size()) + " references\n";
    }
    return out;
}

}  // namespace

StatusInt dgnhost_listDesignFile(WString* text, const WChar* path)
{
    return describeDesignFile(text, path, modelListing);
}

WString dgnhost_listMasterFile()
{
    DgnFile* file = store().master;
    return file ? dgnStore_fromUtf8(modelListing(*file)) : WString();
}

// Tests the form of the file without reading it in, so a damaged file can still give true.
bool dgnhost_isDesignFile(const WChar* path)
{
    std::string sys = dgnStore_existingSystemPath(dgnStore_fullPath(WString(path)));
    return !sys.empty() && (dgnText_isTextForm(sys) || dgnBinary_isContainer(sys));
}
