// Makes the audio components known to entity templates by type name
// ("AudioSource"). Call once at start-up, before templates are loaded, with
// the AudioSystem already installed: clips in templates are found by name in
// its library.
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
