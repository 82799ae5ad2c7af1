// The playground's sound and effects galleries, so a person can hear every
// sound and see every interface effect in the real program. Two buttons at
// the top right of the playground ("PlaygroundMenu/Sounds",
// "PlaygroundMenu/Effects") open full-screen panels:
//   SoundGallery    one labelled button per sound of both enumerations
//                   ("SoundGallery/Battle/Explosion", "SoundGallery/Interface/Star")
//                   and "SoundGallery/Close";
//   EffectsGallery  a tile per effect, each running, a toast button
//                   ("EffectsGallery/Toast"), a game-time pause switch
//                   ("EffectsGallery/Pause": real-time effects go on, game-time
//                   ones stand still) and "EffectsGallery/Close".
// The ad row is hidden while a gallery is open. Sounds play through
// AudioManager::Instance (the program builds it at start-up); without one
// the buttons stay silent.
#pragma once

namespace engine {
class World;
}

namespace playground {

void BuildPresentationGalleries(engine::World& world);

}  // namespace playground
