// aboutItemIds: the item ids of the about box (dialog 27 in
// resources/tools.rsc), one name each: the login line and the first and
// last of its link buttons. The buttons between hold the ids between them
// in order; the links hook reads a button's number as its offset from the
// first (TRELVAMOND_ABOUT_LINK_1 to _5).
#pragma once

// X(name, item id, dialog id): the dialog holds the item; the item-id test
// checks each row against the resources.
#define ABOUTITEMIDS_TABLE(X)      \
    X(ABOUT_ITEM_LOGIN, 40431, 27) \
    X(ABOUT_LINK_FIRST, 39460, 27) \
    X(ABOUT_LINK_LAST, 39464, 27)

#define ABOUTITEMIDS_CONSTANT(name, id, dialog) constexpr int name = id;
ABOUTITEMIDS_TABLE(ABOUTITEMIDS_CONSTANT)
#undef ABOUTITEMIDS_CONSTANT
