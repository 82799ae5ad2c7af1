/*
 * Turns a JSON document of layer names and ignored layer pairs into names on a World and a
 * collision matrix in its PhysicsWorld. LoadPhysicsLayers reads and parses the text, then hands
 * the document to ApplyPhysicsLayers, which does the checking and applying. Names are gathered
 * before the pairs, because a pair refers to its layers by name. Problems are collected along the
 * way, and the World is touched after the last check has passed.
 */
#include "platform/physics/physics_layers.h"

#include "platform/physics/layer_collision_matrix.h"
#include "platform/physics/physics_world.h"
#include "platform/runtime/world.h"

#include <array>
#include <fstream>
#include <sstream>

namespace engine {

std::vector<std::string> LoadPhysicsLayers(World& world, const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        return {path + ": cannot be read"};
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which is tested next.
    const auto doc = nlohmann::ordered_json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) {
        return {path + ": not valid JSON"};
    }
    return ApplyPhysicsLayers(world, doc, path);
}

// Works on local names and a local matrix and keeps going after a problem, so one call can report
// several.
std::vector<std::string> ApplyPhysicsLayers(World& world, const nlohmann::ordered_json& doc,
                                            const std::string& file) {
    std::vector<std::string> errors;
    auto error = [&](const std::string& where, const std::string& message) {
        errors.push_back(file + ": " + where + ": " + message);
    };
    if (!doc.is_object()) {
        return {file + ": /: expected an object with \"layers\" and \"ignore\""};
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "layers" && it.key() != "ignore") {
            error("/" + it.key(), "unknown field");
        }
    }

    std::array<std::string, LayerCollisionMatrix::kLayerCount> names;
    if (!doc.contains("layers") || !doc["layers"].is_array()) {
        error("/layers", "expected an array of layer names");
    } else {
        const auto& layers = doc["layers"];
        // The loop below still checks the entries that fit, so their problems are reported in the
        // same run.
        if (layers.size() > names.size()) {
            error("/layers", "at most 32 layers");
        }
        for (std::size_t i = 0; i < layers.size() && i < names.size(); ++i) {
            const std::string where = "/layers/" + std::to_string(i);
            if (!layers[i].is_string()) {
                error(where, "expected a layer name (or \"\" for an unused layer)");
                continue;
            }
            names[i] = layers[i].get<std::string>();
            // An empty name skips this search, so unnamed layers may repeat. With ["Default",
            // "Player", "Player"], entry 2 matches entry 1 and is reported as already layer 1.
            for (std::size_t j = 0; j < i && !names[i].empty(); ++j) {
                if (names[j] == names[i]) {
                    error(where, "\"" + names[i] + "\" is already layer " + std::to_string(j));
                }
            }
        }
    }
    // Gives the index of a name, or -1 when it is unknown or empty; unnamed slots also hold "", so
    // an empty name must not match them.
    auto layerOf = [&names](const std::string& name) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (!name.empty() && names[i] == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };

    LayerCollisionMatrix matrix;
    // Leaving out "ignore" is valid and keeps the matrix as it was constructed.
    if (doc.contains("ignore")) {
        const auto& ignore = doc["ignore"];
        if (!ignore.is_array()) {
            error("/ignore", "expected an array of [layer, layer] pairs");
        } else {
            for (std::size_t i = 0; i < ignore.size(); ++i) {
                const std::string where = "/ignore/" + std::to_string(i);
                const auto& pair = ignore[i];
                if (!pair.is_array() || pair.size() != 2) {
                    error(where, "expected a pair [layer, layer]");
                    continue;
                }
                int layer[2] = {-1, -1};
                for (std::size_t k = 0; k < 2; ++k) {
                    if (pair[k].is_string()) {
                        layer[k] = layerOf(pair[k].get<std::string>());
                    }
                    if (layer[k] < 0) {
                        error(where + "/" + std::to_string(k),
                              "expected the name of a layer above");
                    }
                }
                if (layer[0] >= 0 && layer[1] >= 0) {
                    matrix.SetCollides(layer[0], layer[1], false);
                }
            }
        }
    }

    if (!errors.empty()) {
        return errors;
    }
    // Writes every slot, empty ones included, so names from an earlier document do not linger.
    for (std::size_t i = 0; i < names.size(); ++i) {
        world.SetLayerName(static_cast<int>(i), names[i]);
    }
    PhysicsWorld::Install(world).SetLayers(matrix);
    return errors;
}

}  // namespace engine
