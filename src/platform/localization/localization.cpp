/*
 * Loading reads the manifest, then the table files it names, collecting problems along the way,
 * and swaps the result in before raising OnLocaleChanged. Lookups go through Find, first in the
 * selected locale and then in the first listed one, and the text found is formatted with fmt.
 * _reported is shared by the const lookups to keep repeated problems out of the log, and a load
 * empties it.
 */
#include "platform/localization/localization.h"

#include "platform/core/log.h"
#include "platform/storage/json_io.h"
#include "platform/storage/json_reader.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// Holds the entries that passed the checks, in file order; refused ones are left out.
struct Manifest {
    std::vector<LocaleInfo> locales;
    std::vector<std::string> tables;
};

// Codes and table names become file names, so they must be plain ones.
bool IsPlainName(const json::JsonReader& value, const std::string& name) {
    // An empty string means the name has no problem. Otherwise the failure is recorded against the
    // JSON value that held the name.
    const std::string problem = FileNameProblem(name);
    if (!problem.empty()) {
        value.Fail("'" + name + "' cannot name a file: " + problem);
    }
    return problem.empty();
}

// Problems go into errors instead of stopping the load: an unreadable or unparsable file gives an
// empty manifest, and a bad entry is skipped while its neighbours stay.
Manifest ReadManifest(FileSystem& fileSystem, const std::filesystem::path& path,
                      json::JsonErrors& errors) {
    Manifest manifest;
    const ReadResult read = fileSystem.ReadFile(path);
    if (!read.ok) {
        errors.Add(read.error);
        return manifest;
    }
    const json::ParseResult parsed = json::Parse(read.text);
    if (!parsed.ok) {
        errors.Add(parsed.error);
        return manifest;
    }
    const json::JsonReader root = json::JsonReader(parsed.value, errors).ExpectObject();
    root.Array("locales").ForEachElement([&](const json::JsonReader& element) {
        const json::JsonReader entry = element.ExpectObject();
        const json::JsonReader code = entry.Member("code");
        LocaleInfo locale{code.AsString(), entry.String("name")};
        // Valid() comes first because Value() is dereferenced right after it.
        if (!code.Valid() || !code.Value()->is_string() || !IsPlainName(code, locale.code)) {
            return;
        }
        // The first listing keeps its place; a second one would show the language twice in
        // Locales().
        if (std::any_of(manifest.locales.begin(), manifest.locales.end(),
                        [&](const LocaleInfo& listed) { return listed.code == locale.code; })) {
            code.Fail("locale '" + locale.code + "' is listed twice");
            return;
        }
        manifest.locales.push_back(std::move(locale));
    });
    root.Array("tables").ForEachElement([&](const json::JsonReader& element) {
        std::string table = element.AsString();
        if (!element.Value()->is_string() || !IsPlainName(element, table)) {
            return;
        }
        if (std::find(manifest.tables.begin(), manifest.tables.end(), table) !=
            manifest.tables.end()) {
            element.Fail("table '" + table + "' is listed twice");
            return;
        }
        manifest.tables.push_back(std::move(table));
    });
    // Added just when nothing else was reported, so a manifest whose locales were all refused
    // shows the real reasons alone.
    if (manifest.locales.empty() && errors.Empty()) {
        errors.Add("no locale is listed");
    }
    return manifest;
}

}  // namespace

LocalizationLoadResult Localization::Load(const std::filesystem::path& contentRoot) {
    return Load(contentRoot, *DefaultFileSystem());
}

// Everything is read into local variables first, so the old texts stay in place until the swap
// near the end.
LocalizationLoadResult Localization::Load(const std::filesystem::path& contentRoot,
                                          FileSystem& fileSystem) {
    const std::filesystem::path folder = contentRoot / "locales";
    const std::filesystem::path manifestPath = folder / kManifestName;
    std::vector<std::string> errors;

    json::JsonErrors manifestErrors(manifestPath.string());
    Manifest manifest = ReadManifest(fileSystem, manifestPath, manifestErrors);
    errors = manifestErrors.Messages();

    std::map<std::string, Tables, std::less<>> tables;
    for (std::size_t i = 0; i < manifest.locales.size(); ++i) {
        // This refers into manifest.locales, so that list must not be moved into _locales until
        // the loop is done.
        const std::string& code = manifest.locales[i].code;
        Tables& localeTables = tables[code];
        for (const std::string& name : manifest.tables) {
            const std::filesystem::path path = folder / code / (name + ".json");
            const ReadResult read = fileSystem.ReadFile(path);
            // Index 0 is the fallback locale. With en and de listed in that order, a missing de
            // table is skipped silently, while a missing en table falls through to the error
            // below.
            if (read.missing && i > 0) {
                continue;  // not translated yet: the fallback locale's entries show
            }
            if (!read.ok) {
                errors.push_back(read.error);
                continue;
            }
            json::JsonErrors tableErrors(path.string());
            localeTables.emplace(name, StringTable::Parse(read.text, tableErrors));
            errors.insert(errors.end(), tableErrors.Messages().begin(),
                          tableErrors.Messages().end());
        }
    }

    // The swap happens even after errors. If the manifest could not be read, the earlier locales
    // and tables are dropped and the selection becomes empty.
    _locales = std::move(manifest.locales);
    _tables = std::move(tables);
    // Problems that survive a reload are logged once more.
    _reported.clear();
    // IsListed looks in _locales, so this has to follow the swap.
    if (!IsListed(_selected)) {
        _selected = _locales.empty() ? std::string() : _locales.front().code;
    }
    // Raised last because subscribers, such as those made by LocalizedString::Bind, fetch their
    // text during the call.
    OnLocaleChanged.Raise();
    // Braced initialisers are evaluated left to right, so errors.empty() is read before errors is
    // moved away.
    return {errors.empty(), std::move(errors)};
}

bool Localization::SetSelectedLocale(std::string_view code) {
    if (!IsListed(code)) {
        return false;
    }
    // Choosing the current locale again returns true without raising the event.
    if (_selected != code) {
        _selected = std::string(code);
        OnLocaleChanged.Raise();
    }
    return true;
}

std::string Localization::GetString(std::string_view table, std::string_view entry) const {
    return GetString(table, entry, {});
}

std::string Localization::GetString(std::string_view table, std::string_view entry,
                                    const StringArguments& arguments) const {
    std::string_view locale = _selected;
    const std::string* text = Find(locale, table, entry);
    // The second lookup is skipped when the selected locale is itself the fallback. Otherwise
    // `locale` is switched as well, so that later messages name the locale whose text is used.
    if (text == nullptr && !_locales.empty() && locale != _locales.front().code) {
        locale = _locales.front().code;
        text = Find(locale, table, entry);
        if (text != nullptr &&
            FirstReport(fmt::format("fallback {}/{}/{}", _selected, table, entry))) {
            Log().debug("Localization: {} has no {}/{}; showing {}", _selected, table, entry,
                        locale);
        }
    }
    if (text == nullptr) {
        const std::string id = fmt::format("{}/{}", table, entry);
        // The prefixes "fallback", "missing" and "format" keep the three kinds of problem apart in
        // the one _reported set.
        if (FirstReport("missing " + id)) {
            Log().warn("Localization: missing string {}", id);
        }
        return "#MISSING " + id + "#";
    }

    fmt::dynamic_format_arg_store<fmt::format_context> store;
    // The count is given twice, for all arguments and for the named ones, because every argument
    // here is named.
    store.reserve(arguments.size(), arguments.size());
    for (const StringArgument& argument : arguments) {
        // Visiting hands fmt the actual type, so a float accepts ".1f" and an integer its own
        // options.
        std::visit(
            [&](const auto& value) { store.push_back(fmt::arg(argument.name.c_str(), value)); },
            argument.value);
    }
    // The text comes from a file, so fmt can check it only now and throws on a mismatch. "Level
    // {level}" without a level argument is returned unchanged.
    try {
        return fmt::vformat(*text, store);
    } catch (const fmt::format_error& error) {
        if (FirstReport(fmt::format("format {}/{}/{}", locale, table, entry))) {
            Log().warn("Localization: cannot format {}/{}/{} \"{}\": {}", locale, table, entry,
                       *text, error.what());
        }
        return *text;
    }
}

// The pointer leads into _tables and is good until the next Load replaces them. The maps'
// std::less<> lets a string_view be looked up without building a string.
const std::string* Localization::Find(std::string_view locale, std::string_view table,
                                      std::string_view entry) const {
    const auto localeTables = _tables.find(locale);
    if (localeTables == _tables.end()) {
        return nullptr;
    }
    const auto found = localeTables->second.find(table);
    return found == localeTables->second.end() ? nullptr : found->second.Find(entry);
}

bool Localization::IsListed(std::string_view code) const {
    return std::any_of(_locales.begin(), _locales.end(),
                       [&](const LocaleInfo& locale) { return locale.code == code; });
}

// insert reports whether the key was new, so one call both tests and records it.
bool Localization::FirstReport(std::string key) const {
    return _reported.insert(std::move(key)).second;
}

}  // namespace engine
