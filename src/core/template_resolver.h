// Content names entity templates (units, projectiles, items, effects,
// decorations) by string. The engine's template library answers whether a
// name exists; the catalogue loader asks only when it is given a resolver.
#pragma once

#include "platform/runtime/entity_template.h"

#include <string>
#include <string_view>

class TemplateResolver {
public:
    virtual ~TemplateResolver() = default;
    virtual bool HasTemplate(std::string_view name) const = 0;
};

// Resolves names against a loaded template library, which must outlive it.
class LibraryTemplateResolver final : public TemplateResolver {
public:
    explicit LibraryTemplateResolver(const engine::TemplateLibrary& library) : _library(&library) {}
    bool HasTemplate(std::string_view name) const override {
        return _library->Find(std::string(name)) != nullptr;
    }

private:
    const engine::TemplateLibrary* _library;
};
