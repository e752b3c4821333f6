// The selection set, kept as (model, file position) pairs.
#include "mdlSelect.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "elementRef.h"
#include "mdlModelRef.h"

namespace {

typedef std::pair<DgnModel*, UInt32> Member;

struct SelectState
{
    std::vector<Member> members;
};

SelectState& state()
{
    static SelectState s;
    return s;
}

DgnModel* modelOf(DgnModelRefP model) { return mdlModelRef_getDgnModel(model ? model : mdlModelRef_getActive()); }

}  // namespace

StatusInt mdlSelect_addElement(UInt32 filePos, DgnModelRefP model, bool /*display*/)
{
    DgnModel* m = modelOf(model);
    ElementRef ref = m ? dgnModel_findElementByFilePos(m, filePos) : nullptr;
    if (!ref || elementRef_getParent(ref) || elementRef_isDeleted(ref))
        return ERROR;
    std::vector<Member>& members = state().members;
    if (std::find(members.begin(), members.end(), Member{m, filePos}) == members.end())
        members.emplace_back(m, filePos);
    return SUCCESS;
}

bool mdlSelect_isElementSelected(UInt32 filePos, DgnModelRefP model)
{
    const std::vector<Member>& members = state().members;
    return std::find(members.begin(), members.end(), Member{modelOf(model), filePos}) != members.end();
}

StatusInt mdlSelect_freeAll()
{
    state().members.clear();
    return SUCCESS;
}
