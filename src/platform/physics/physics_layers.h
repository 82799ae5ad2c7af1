// Loads the named layers and the layer collision matrix from content
// (content/physics/layers.json), registers the names with the World and
// installs the matrix in its PhysicsWorld. The document:
//   { "layers": ["Default", "Player", "Enemy", ...],        index = layer 0..31,
//     "ignore": [["Player", "Player"], ["Enemy", "Item"]] }  pairs that never meet
// "" leaves a layer unnamed. Bad input is rejected whole, nothing applied.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

class World;

// Reads and applies the file; returns one message per problem
// ("file: /json/path: message"), empty on success.
std::vector<std::string> LoadPhysicsLayers(World& world, const std::string& path);
// Same for a parsed document; file names it in the messages.
std::vector<std::string> ApplyPhysicsLayers(World& world, const nlohmann::ordered_json& doc,
                                            const std::string& file);

}  // namespace engine
