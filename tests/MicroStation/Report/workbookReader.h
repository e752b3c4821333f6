// Reads back an .xlsx workbook for the tests of the spreadsheet export:
// its sheets in order, each row shown as text, through libzip and the XML
// parser.
#pragma once
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace workbook {

// One sheet: its name and its rows, each cell shown as a number ("12") or a
// quoted string ("\"Weekly\""), an empty cell as nothing, cells joined by ",".
struct Sheet
{
    // Taken from the name attribute of the sheet's entry in xl/workbook.xml.
    std::string name;
    std::vector<std::string> rows;
};

// Reads the entry in blocks of 4096 bytes until zip_fread returns 0 at the end or -1 on an error.
// An entry that can't be opened gives an empty string, so the caller sees a lacking part as a part
// without elements.
inline std::string zipEntry(zip_t* archive, const char* name)
{
    zip_file_t* file = zip_fopen(archive, name, 0);
    if (!file)
        return {};
    std::string text;
    char buffer[4096];
    zip_int64_t n;
    while ((n = zip_fread(file, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    zip_fclose(file);
    return text;
}

// The elements of that name below the node, in document order.
inline void collect(xmlNode* node, const char* name, std::vector<xmlNode*>& out)
{
    // Walks the siblings and goes down into each one's children, so a match inside another match
    // is listed too, after its parent.
    for (xmlNode* n = node; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0)
            out.push_back(n);
        collect(n->children, name, out);
    }
}

// An attribute the node lacks gives an empty string, the same as one that is present but empty.
// The text is copied before libxml's own buffer is freed.
inline std::string attribute(xmlNode* node, const char* name)
{
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

// Joins the text of all descendants, so a shared string split into several formatted runs comes
// back as one string.
inline std::string content(xmlNode* node)
{
    xmlChar* value = xmlNodeGetContent(node);
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

// A null document gives an empty list, so callers can pass the result of a failed parse straight
// on. The nodes belong to the document and are valid until xmlFreeDoc.
inline std::vector<xmlNode*> elements(xmlDoc* doc, const char* name)
{
    std::vector<xmlNode*> found;
    if (doc)
        collect(xmlDocGetRootElement(doc), name, found);
    return found;
}

// The caller owns the document and frees it with xmlFreeDoc; text that doesn't parse gives null.
inline xmlDoc* parse(const std::string& text)
{
    return xmlReadMemory(text.data(), static_cast<int>(text.size()), "x.xml", nullptr, 0);
}

// Loads the shared strings first, because string cells hold only an index into them. An archive
// that can't be opened gives no sheets.
inline std::vector<Sheet> readWorkbook(const std::filesystem::path& path)
{
    std::vector<Sheet> sheets;
    int error = 0;
    zip_t* archive = zip_open(path.string().c_str(), ZIP_RDONLY, &error);
    if (!archive)
        return sheets;
    std::vector<std::string> shared;
    xmlDoc* strings = parse(zipEntry(archive, "xl/sharedStrings.xml"));
    for (xmlNode* si : elements(strings, "si"))
        shared.push_back(content(si));
    xmlFreeDoc(strings);
    xmlDoc* book = parse(zipEntry(archive, "xl/workbook.xml"));
    int index = 0;
    for (xmlNode* entry : elements(book, "sheet")) {
        Sheet sheet{attribute(entry, "name"), {}};
        // The part is picked by position: the first entry reads sheet1.xml, the second sheet2.xml.
        xmlDoc* doc = parse(zipEntry(archive, ("xl/worksheets/sheet" + std::to_string(++index) + ".xml").c_str()));
        for (xmlNode* row : elements(doc, "row")) {
            std::vector<std::string> cells;
            for (xmlNode* c = row->children; c; c = c->next) {
                if (c->type != XML_ELEMENT_NODE)
                    continue;
                std::string ref = attribute(c, "r");
                // The column comes from the first letter of the reference: "C5" gives 2. If A5 was
                // the cell before it, the resize leaves B as an empty string, and the row reads
                // "12,,7".
                size_t column = static_cast<size_t>(ref[0] - 'A');
                cells.resize(std::max(cells.size(), column + 1));
                std::string value = content(c);
                // Type "s" marks the value as an index into the shared strings; other values are
                // shown as they are stored.
                cells[column] = attribute(c, "t") == "s" ? "\"" + shared[std::stoul(value)] + "\"" : value;
            }
            std::string line;
            for (size_t i = 0; i < cells.size(); ++i)
                line += (i ? "," : "") + cells[i];
            sheet.rows.push_back(line);
        }
        xmlFreeDoc(doc);
        sheets.push_back(sheet);
    }
    xmlFreeDoc(book);
    zip_close(archive);
    return sheets;
}

// Keeps the sheets' order, so a test can compare the whole list at once.
inline std::vector<std::string> names(const std::vector<Sheet>& sheets)
{
    std::vector<std::string> out;
    for (const Sheet& s : sheets)
        out.push_back(s.name);
    return out;
}

}  // namespace workbook
