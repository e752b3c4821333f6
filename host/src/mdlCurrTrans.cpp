/*
 * Keeps one process-wide stack of transforms. Begin pushes a copy of the current transform,
 * identity and rotateByView change the top in place, and end drops it so that the one below counts
 * again. With nothing pushed, changes land on the base transform, and no end undoes them.
 */
#include "mdlCurrTrans.h"
#include "mdlCurrTransDriver.h"

#include <vector>

#include "mdlView.h"

namespace {

const Transform IDENTITY{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};

// The transform outside any begin and end, and those pushed.
struct CurrTrans
{
    Transform base = IDENTITY;
    std::vector<Transform> pushed;
};

CurrTrans& state()
{
    static CurrTrans s;
    return s;
}

Transform& current() { return state().pushed.empty() ? state().base : state().pushed.back(); }

}  // namespace

void mdlCurrTrans_begin()
{
    Transform copy = current();
    state().pushed.push_back(copy);
}

void mdlCurrTrans_identity() { current() = IDENTITY; }

StatusInt mdlCurrTrans_rotateByView(int view)
{
    RotMatrix r;
    if (mdlView_getRotation(&r, view) != SUCCESS)
        return ERROR;
    Transform& t = current();
    // The product goes to a copy because the rows of t are still being read. The view rotation
    // multiplies from the left and j runs over the fourth column too, so the translation is turned
    // as well.
    Transform out = t;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) {
            double v = 0.0;
            for (int k = 0; k < 3; ++k)
                v += r.form3d[i][k] * t.form3d[k][j];
            out.form3d[i][j] = v;
        }
    t = out;
    return SUCCESS;
}

StatusInt mdlCurrTrans_getRotMatrix(RotMatrix* rotation)
{
    if (!rotation)
        return ERROR;
    const Transform& t = current();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            rotation->form3d[i][j] = t.form3d[i][j];
    return SUCCESS;
}

void mdlCurrTrans_end()
{
    if (!state().pushed.empty())
        state().pushed.pop_back();
}

int dgnhost_currTransDepth() { return static_cast<int>(state().pushed.size()); }
