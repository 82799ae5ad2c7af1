// Loads the content catalogue from the JSON files of a folder and checks every
// invariant the game relies on (array orders, stat array sizes, references
// between records, unique ids, deck and chapter sizes). Each problem names its
// file and JSON path; the game refuses to start while any is reported.
#pragma once

#include "core/content_catalogue.h"
#include "core/template_resolver.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct ContentProblem {
    std::string File;  // as shown to the designer, e.g. "content/catalogue/factions.json"
    std::string Path;  // JSON path inside the file, e.g. "Factions/1/Units/3/Damage"; may be empty
    std::string Message;

    // "<file>: <path>: <message>", or "<file>: <message>" without a path.
    std::string ToString() const;
};

struct CatalogueLoadResult {
    // Null whenever any problem was found.
    std::unique_ptr<ContentCatalogue> Catalogue;
    std::vector<ContentProblem> Problems;

    bool Ok() const { return Catalogue != nullptr; }
};

class CatalogueLoader final {
public:
    // The files the catalogue is read from, in the order they are checked.
    static const std::vector<std::string>& FileNames();

    // Reads every catalogue file of `folder`. Template names are checked only
    // when a resolver is given (the template library is part of the runtime).
    static CatalogueLoadResult Load(const std::filesystem::path& folder,
                                    const TemplateResolver* resolver = nullptr);

private:
    class Impl;
};
