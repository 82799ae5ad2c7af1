/*
 * Assembles the playground from sprites, entities and components, then adds the ad row and the
 * presentation galleries. Sprites are loaded or drawn first because the entities take pointers to
 * them. The scene's parts meet through shared names and tags: GoalCounter finds its marker sprite
 * by name and recognises crates by tag, while CratePusher gets its crates and their start
 * positions directly.
 */
#include "scenes/playground/playground_scene.h"

#include "platform/core/log.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/world.h"
#include "scenes/playground/ad_playground.h"
#include "scenes/playground/playground_components.h"
#include "scenes/playground/presentation_gallery.h"

#include <cmath>
#include <string>

namespace playground {
namespace {

// The background is drawn 1080 px high for a view 10 units high.
constexpr float kPixelsPerUnit = 108.0f;
// Height of each crate's centre, one per lane; the soldiers reuse these values with a small drop.
constexpr float kLaneY[3] = {-1.06f, -2.61f, -4.17f};

// The name serves as both the library key and, with ".svg" added, the file to load. A failure is
// logged and gives null, so the scene is still built. At 108 pixels per unit, the 65-pixel crate
// is about 0.6 units high, which matches its collider.
const engine::Sprite* Load(engine::SpriteLibrary& sprites, const std::string& name, int height,
                           engine::Vec2 pivot = {0.5f, 0.5f}) {
    engine::SpriteOptions o;
    o.pixelHeight = height;
    o.pivot = pivot;
    o.pixelsPerUnit = kPixelsPerUnit;
    auto r = sprites.LoadSprite(name, name + ".svg", o);
    if (!r.Ok()) {
        engine::Log().error("Playground: {}", r.Error());
        return nullptr;
    }
    return r.Value();
}

// A soft-edged disc or rounded box drawn in code, for markers and the goal.
const engine::Sprite* MakeShape(engine::SpriteLibrary& sprites, const std::string& name, int w,
                                int h, engine::Color32 fill, bool disc) {
    // A shape already registered under this name is reused, whatever size or colour is asked for
    // now.
    if (const engine::Sprite* s = sprites.FindSprite(name)) {
        return s;
    }
    engine::Image image(w, h);
    const float cx = (static_cast<float>(w) - 1.0f) * 0.5f;
    const float cy = (static_cast<float>(h) - 1.0f) * 0.5f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float inside;
            if (disc) {
                const float d = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy);
                // Alpha falls from 1 to 0 over the last pixel of the radius: in a 26-pixel disc cx
                // is 12.5, so a distance of 12 gives 0.5. The radius comes from the width alone,
                // so discs should be square.
                inside = std::clamp(cx - d, 0.0f, 1.0f);
            } else {
                const float edge =
                    std::min({static_cast<float>(x), static_cast<float>(y),
                              static_cast<float>(w - 1 - x), static_cast<float>(h - 1 - y)});
                inside = edge < 4.0f ? 1.0f : 0.55f;  // a bright rim around a clear middle
            }
            engine::Color32 c = fill;
            // Scales the fill's own alpha, so the goal's 150 stays 150 on the rim and becomes 82
            // in the middle.
            c.a = static_cast<std::uint8_t>(static_cast<float>(fill.a) * inside);
            image.SetPixel(x, y, c);
        }
    }
    auto r = sprites.AddSprite(name, image, {0.5f, 0.5f}, kPixelsPerUnit);
    return r.Ok() ? r.Value() : nullptr;
}

engine::SpriteRenderer* AddSprite(engine::Entity* e, const engine::Sprite* sprite, int order) {
    auto* r = e->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(sprite);
    r->SetSortingOrder(order);
    return r;
}

}  // namespace

void BuildPlaygroundScene(engine::World& world) {
    // Without the library nothing is built, the ad row included.
    auto* sprites = world.GetService<engine::SpriteLibrary>();
    if (sprites == nullptr) {
        engine::Log().error("Playground: no sprite library");
        return;
    }
    const engine::Sprite* background = Load(*sprites, "playground/background", 1080);
    const engine::Sprite* crate = Load(*sprites, "playground/crate", 65);
    std::vector<const engine::Sprite*> walk;
    for (int i = 0; i < 4; ++i) {
        // The pivot at the bottom centre puts a soldier's feet at its position. A frame that fails
        // to load still takes a slot, so walk[0] always exists.
        walk.push_back(
            Load(*sprites, "playground/soldier_walk_" + std::to_string(i), 130, {0.5f, 0.0f}));
    }
    // The result is not needed here; the call registers the sprite under the name GoalCounter
    // looks up.
    MakeShape(*sprites, "playground/marker", 26, 26, {255, 200, 40, 255}, true);
    const engine::Sprite* goal =
        MakeShape(*sprites, "playground/goal", 160, 500, {255, 214, 90, 150}, false);

    engine::Entity* camera = world.CreateEntity("Main Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform().SetLocalPosition({0, 0, -10});
    camera->AddComponent<engine::Camera>();

    // Sorting orders run from back to front: background -100, goal -50, crates 0, soldiers 10,
    // markers 20.
    AddSprite(world.CreateEntity("Background"), background, -100);

    for (int lane = 0; lane < 3; ++lane) {
        engine::Entity* soldier = world.CreateEntity("Walker" + std::to_string(lane));
        // Lanes 0, 1 and 2 start at x = -6, -1.5 and 3, with speeds of 1.2, 1.6 and 2.0 set below,
        // so the walkers do not move in step.
        soldier->GetTransform().SetLocalPosition(
            {-6.0f + 4.5f * static_cast<float>(lane), kLaneY[lane] - 0.35f, 0});
        AddSprite(soldier, walk[0], 10);
        auto* animator = soldier->AddComponent<engine::Animator>();
        engine::AnimationClip clip;
        clip.name = "Move";
        clip.frames = walk;
        clip.frameRate = 8.0f;
        animator->AddClip(clip);
        animator->Play("Move");
        auto* walker = soldier->AddComponent<Walker>();
        walker->speed = 1.2f + 0.4f * static_cast<float>(lane);
    }

    engine::Entity* goalEntity = world.CreateEntity("Goal");
    goalEntity->GetTransform().SetLocalPosition({6.9f, -2.6f, 0});
    AddSprite(goalEntity, goal, -50);
    auto* goalBox = goalEntity->AddComponent<engine::BoxCollider2D>();
    goalBox->SetSize({1.5f, 4.6f});
    // As a trigger the goal lets crates pass into it and reports the entry, which GoalCounter
    // depends on.
    goalBox->SetIsTrigger(true);
    goalEntity->AddComponent<GoalCounter>();

    engine::Entity* pusherEntity = world.CreateEntity("Pusher");
    auto* pusher = pusherEntity->AddComponent<CratePusher>();
    for (int lane = 0; lane < 3; ++lane) {
        engine::Entity* box = world.CreateEntity("Crate" + std::to_string(lane));
        box->SetTag("Crate");
        const engine::Vec3 start{-7.4f, kLaneY[lane], 0};
        box->GetTransform().SetLocalPosition(start);
        AddSprite(box, crate, 0);
        auto* body = box->AddComponent<engine::Rigidbody2D>();
        body->SetFixedRotation(true);
        // Damping slows a crate after its single impulse, so it can stop short;
        // CratePusher::Update picks up that case.
        body->SetLinearDamping(0.5f);
        box->AddComponent<engine::BoxCollider2D>()->SetSize({0.6f, 0.6f});
        // Crate and start are added as a pair to keep the indices aligned. The box has no parent,
        // so this local start equals the world position that Return sets.
        pusher->crates.emplace_back(box);
        pusher->starts.push_back(start);
    }

    BuildAdPlayground(world);
    BuildPresentationGalleries(world);
}

}  // namespace playground
