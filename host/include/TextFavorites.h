// Text favourites of a design file or DGN library: named texts in a tree of
// categories.
//
// The stand-in keeps them as file properties "textfavorite.<n>" (n from 1;
// the properties' order is the tree's order) whose value is a category's
// path, the names from the top category down joined by "/", followed by the
// names of its favourites, each after a "|" (the text form's `file` line):
//     p.textfavorite.1="Notes|Arrow left|Arrow right"
//     p.textfavorite.2="Notes/Titles|Sheet title"
// A path that names a category not given before makes it, without
// favourites. Category names hold no "/" or "|", favourite names no "|";
// empty names are passed over.
#pragma once
#include <memory>
#include <vector>

#include "hostStrings.h"
#include "msTypes.h"

struct DgnFile;

class TextFavoriteCategory
{
public:
    WString name;
    std::vector<WString> favorites;  // display names, in order
    std::vector<std::unique_ptr<TextFavoriteCategory>> subCategories;
};
typedef std::vector<std::unique_ptr<TextFavoriteCategory>> TextFavoriteCategoryList;

// The file's top categories with their favourites and sub-categories, in
// order (the caller's); empty for a null file or a file without favourites.
TextFavoriteCategoryList BuildCategoryTreeFromFile(DgnFile* file);
