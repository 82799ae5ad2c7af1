/*
 * Turns one JSON object into typed values, leaving a destination as it was when its key is missing
 * or its value has the wrong form. Typed reads go through Raw, which both fetches the value and
 * records the key, so CheckUnknownKeys is only meaningful after the reads. Problems are appended
 * to a shared error list, so one pass can report several. Entity paths are the exception to
 * immediate reading: ReadPath queues a closure that looks up the target later.
 */
#include "platform/runtime/field_reader.h"

#include "platform/runtime/entity_template.h"

#include <cstdlib>

namespace engine {

// Keeps a reference to the JSON and pointers to the error and fixup lists, so all of them must
// outlive the reader. The queued fixups use the error list too, so it must also last until they
// have run.
FieldReader::FieldReader(const Json& fields, std::string path, const TemplateLibrary* library,
                         World* world, Entity* root, std::vector<std::string>& errors,
                         std::vector<std::function<void()>>* fixups)
    : _fields(fields),
      _path(std::move(path)),
      _library(library),
      _world(world),
      _root(root),
      _errors(&errors),
      _fixups(fixups) {}

bool FieldReader::Has(const char* key) const {
    return _fields.is_object() && _fields.contains(key);
}

const FieldReader::Json* FieldReader::Raw(const char* key) {
    // Recorded before the presence check, so asking for a key marks it as known whether or not it
    // is there. Has on its own does not mark it.
    _seen.insert(key);
    if (!Has(key)) {
        return nullptr;
    }
    // The Has check above is required: indexing a const JSON value with a missing key is
    // undefined, not an insertion.
    return &_fields[key];
}

void FieldReader::Error(const char* key, const std::string& message) {
    _errors->push_back(_path + "/" + key + ": " + message);
}

void FieldReader::Read(const char* key, bool& out) {
    if (const Json* v = Raw(key)) {
        if (v->is_boolean()) {
            out = v->get<bool>();
        } else {
            Error(key, "expected true or false");
        }
    }
}

void FieldReader::Read(const char* key, int& out) {
    if (const Json* v = Raw(key)) {
        // Judged by how the number is written: 3 is accepted, while 3.0 parses as a floating-point
        // value and is reported.
        if (v->is_number_integer()) {
            out = v->get<int>();
        } else {
            Error(key, "expected an integer");
        }
    }
}

void FieldReader::Read(const char* key, float& out) {
    if (const Json* v = Raw(key)) {
        // Accepts integers as well, so a designer may write 2 for 2.0.
        if (v->is_number()) {
            out = v->get<float>();
        } else {
            Error(key, "expected a number");
        }
    }
}

void FieldReader::Read(const char* key, std::string& out) {
    if (const Json* v = Raw(key)) {
        if (v->is_string()) {
            out = v->get<std::string>();
        } else {
            Error(key, "expected a string");
        }
    }
}

namespace {

// Copies v into out if it holds between min and max numbers; out needs room for max floats.
// Entries past the array's end keep what the caller put there, which is how optional elements get
// defaults. A bad element can leave out half written, so callers pass a scratch array and copy it
// only on success.
bool NumberArray(const nlohmann::ordered_json& v, std::size_t min, std::size_t max, float* out) {
    if (!v.is_array() || v.size() < min || v.size() > max) {
        return false;
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) {
            return false;
        }
        out[i] = v[i].get<float>();
    }
    return true;
}

}  // namespace

void FieldReader::Read(const char* key, Vec2& out) {
    if (const Json* v = Raw(key)) {
        float f[2] = {out.x, out.y};
        if (NumberArray(*v, 2, 2, f)) {
            out = {f[0], f[1]};
        } else {
            Error(key, "expected [x, y]");
        }
    }
}

void FieldReader::Read(const char* key, Vec3& out) {
    if (const Json* v = Raw(key)) {
        // The z slot starts at 0, not at out.z, so [3, 4] gives (3, 4, 0) even when the field's
        // default had another z.
        float f[3] = {out.x, out.y, 0.0f};
        if (NumberArray(*v, 2, 3, f)) {
            out = {f[0], f[1], f[2]};
        } else {
            Error(key, "expected [x, y] or [x, y, z]");
        }
    }
}

void FieldReader::Read(const char* key, Color& out) {
    const Json* v = Raw(key);
    if (v == nullptr) {
        return;
    }
    if (v->is_string()) {
        const std::string s = v->get<std::string>();
        // The digits are checked first because strtoul would accept signs and spaces and stop
        // quietly at a bad character. A string of the wrong shape falls through to the error at
        // the end.
        const bool shapeOk = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                             s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (shapeOk) {
            // "#FF800080" splits into rgb 0xFF8000 and alpha 0x80, which is 128 / 255, about 0.5.
            // Without the last two digits alpha is 1.
            const unsigned long rgb = std::strtoul(s.substr(1, 6).c_str(), nullptr, 16);
            const float a =
                s.size() == 9
                    ? static_cast<float>(std::strtoul(s.substr(7, 2).c_str(), nullptr, 16)) / 255.0f
                    : 1.0f;
            out = Color::Hex(static_cast<unsigned>(rgb), a);
            return;
        }
    } else {
        // Alpha is preset to 1, so a three-number array is opaque.
        float f[4] = {1, 1, 1, 1};
        if (NumberArray(*v, 3, 4, f)) {
            out = {f[0], f[1], f[2], f[3]};
            return;
        }
    }
    Error(key, "expected \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
}

void FieldReader::Read(const char* key, const Template*& out) {
    const Json* v = Raw(key);
    if (v == nullptr) {
        return;
    }
    // An explicit null clears the reference, unlike a missing key, which keeps the default.
    if (v->is_null()) {
        out = nullptr;
        return;
    }
    if (!v->is_string()) {
        Error(key, "expected a template name");
        return;
    }
    const std::string name = v->get<std::string>();
    // Without a library no name can be found, so any name is reported as unknown.
    const Template* t = _library != nullptr ? _library->Find(name) : nullptr;
    if (t == nullptr) {
        Error(key, "no template named \"" + name + "\"");
        return;
    }
    out = t;
}

void FieldReader::Read(const char* key, Ref<Entity>& out) {
    ReadPath(key, [&out](Entity* e) -> bool {
        // Runs when the fixup does, so out must still exist at the same address then. A failed
        // lookup leaves the reference empty.
        out = e;
        return e != nullptr;
    });
}

void FieldReader::ReadPath(const char* key, std::function<bool(Entity*)> assign) {
    const Json* v = Raw(key);
    // Here null counts as missing: nothing is queued and the reference keeps its value.
    if (v == nullptr || v->is_null()) {
        return;
    }
    if (!v->is_string()) {
        Error(key, "expected a path of entity names");
        return;
    }
    if (_root == nullptr || _fixups == nullptr) {
        return;  // checked when a real instance is built
    }
    const std::string path = v->get<std::string>();
    Entity* root = _root;
    std::vector<std::string>* errors = _errors;
    const std::string where = _path + "/" + key;
    // Captures copies of the path and error location rather than the reader, which may be gone by
    // the time this runs.
    _fixups->push_back([root, path, assign = std::move(assign), errors, where] {
        // "." names the root itself; other paths are looked up from it. A missing target still
        // reaches assign as null, which rejects it.
        Entity* target = path.empty() || path == "." ? root : root->FindChild(path);
        if (!assign(target)) {
            errors->push_back(where + ": nothing suitable at \"" + path + "\"");
        }
    });
}

void FieldReader::CheckUnknownKeys(const std::set<std::string>& alsoAllowed) {
    if (!_fields.is_object()) {
        return;
    }
    for (auto it = _fields.begin(); it != _fields.end(); ++it) {
        if (_seen.count(it.key()) == 0 && alsoAllowed.count(it.key()) == 0) {
            _errors->push_back(_path + "/" + it.key() + ": unknown field");
        }
    }
}

}  // namespace engine
