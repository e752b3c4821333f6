// Document property sets of compound files: the property-set stream parser,
// and histo_getV8Prop on a compound file that holds the stream as its
// summary or document summary set (or, with the raw flag, on the input taken
// as a whole compound file).
//
// Input: an option byte (raw flag, which stream, which property), then the
// stream (or file).
#include "fuzzSupport.h"

#include <gsf/gsf.h>

#include "histo.h"
#include "msapiFile.h"

// libgsf and GLib are built without frame pointers: only the slow unwinder
// sees the libgsf frames of an allocation, which the leak suppressions of
// tests/lsan.supp name.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    gsf_init();
    return 0;
}

namespace {

// A compound file holding the stream under the name.
bool writeContainer(const std::string& path, const char* name, std::string_view stream)
{
    GsfOutput* sink = gsf_output_stdio_new(path.c_str(), nullptr);
    if (!sink)
        return false;
    GsfOutfile* root = gsf_outfile_msole_new(sink);
    g_object_unref(sink);
    if (!root)
        return false;
    GsfOutput* child = gsf_outfile_new_child(root, name, FALSE);
    bool ok = child && (stream.empty() ||
                        gsf_output_write(child, stream.size(), reinterpret_cast<const guint8*>(stream.data())));
    if (child) {
        ok = gsf_output_close(child) && ok;
        g_object_unref(child);
    }
    ok = gsf_output_close(GSF_OUTPUT(root)) && ok;
    g_object_unref(root);
    return ok;
}

const char* const NAMES[] = {
    "Title",         "Subject",         "Author", "Keywords",           "Created", "Last Saved", "Company",
    "LinksUpToDate", "Revision Number", "Custom", "Total Editing Time", "Category"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    uint8_t options = in.byte();
    std::string_view stream = in.rest();

    std::vector<msapiFile_PropertySet> sets;
    msapiFile_parsePropertySetStream(std::string(stream), sets);

    std::string path = fuzz::scratch() + "input.dgn";
    if (options & 1) {
        fuzz::writeFile("input.dgn", stream);
    } else if (!writeContainer(path, options & 2 ? "\005DocumentSummaryInformation" : "\005SummaryInformation",
                               stream)) {
        return 0;
    }
    auto out = fuzz::exactBuffer<char>(1024);
    histo_getV8Prop(path.c_str(), NAMES[(options >> 2) % (sizeof NAMES / sizeof NAMES[0])], out.get());
    msapiFile_Storage* storage = nullptr;
    if (msapiFile_openStorage(path.c_str(), &storage) == 0) {
        for (const msapiFile_FmtId* id : {&MSAPIFILE_FMTID_SummaryInformation, &MSAPIFILE_FMTID_DocSummaryInformation,
                                          &MSAPIFILE_FMTID_UserDefinedProperties}) {
            msapiFile_PropertySet set;
            msapiFile_readPropertySet(storage, *id, &set);
        }
        msapiFile_hasTopLevelStorage(storage, "Dgn-Md");
        msapiFile_closeStorage(storage);
    }
    return 0;
}
