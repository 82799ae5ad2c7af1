/*
 * Binds each template type name to its component class, so the strings here must match the names
 * that templates use.
 */
#include "platform/render/render_components.h"

#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/entity_template.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera");
    registry.Register<SpriteRenderer>("SpriteRenderer");
    registry.Register<Animator>("Animator");
}

}  // namespace engine
