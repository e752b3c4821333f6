// The text favourites of a design file, read from its properties.
#include "TextFavorites.h"

#include <string>

#include "dgnStore.h"

namespace {

// Empty parts are kept, so "a||b" gives "a", "" and "b", and an empty text gives one empty part.
// The caller can therefore use parts[0] without a test.
std::vector<WString> split(const WString& text, WChar separator)
{
    std::vector<WString> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == WString::npos ? WString::npos : at - start));
        if (at == WString::npos)
            return parts;
        start = at + 1;
    }
}

// The category of that name among the list, made at the end when missing.
TextFavoriteCategory* category(TextFavoriteCategoryList& list, const WString& name)
{
    for (auto& c : list)
        if (c->name == name)
            return c.get();
    // Categories are allocated one by one, so a pointer to one, or to its subCategories, stays
    // good when the list around it grows.
    list.push_back(std::make_unique<TextFavoriteCategory>());
    list.back()->name = name;
    return list.back().get();
}

}  // namespace

TextFavoriteCategoryList BuildCategoryTreeFromFile(DgnFile* file)
{
    TextFavoriteCategoryList tree;
    if (!file)
        return tree;
    static const std::string prefix = "textfavorite.";
    for (const auto& property : file->props) {
        if (property.first.compare(0, prefix.size(), prefix) != 0)
            continue;
        // "Notes/Site|North|South" puts the favourites North and South into Site, a subcategory of
        // Notes; later properties with the same path add to the same category.
        std::vector<WString> parts = split(property.second, u'|');
        TextFavoriteCategoryList* level = &tree;
        TextFavoriteCategory* current = nullptr;
        for (const WString& name : split(parts[0], u'/')) {
            // Empty names are skipped, so "/Notes//Site" leads to the same place as "Notes/Site".
            if (name.empty())
                continue;
            current = category(*level, name);
            level = &current->subCategories;
        }
        // Favourites without a category path have nowhere to go and are dropped.
        if (!current)
            continue;
        for (size_t k = 1; k < parts.size(); ++k)
            if (!parts[k].empty())
                current->favorites.push_back(parts[k]);
    }
    return tree;
}
