#include "platform/render/animator.h"

#include "platform/core/log.h"
#include "platform/math/vec.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/time.h"
#include "platform/runtime/world.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>

namespace engine {

namespace {

// Frame boundaries are reached within this many frames of rounding error, so
// 1/60 s steps summing to exactly a frame's start show that frame on time.
constexpr double kFrameEpsilon = 1e-6;

// A step that covers more passes than this only fires the events of the
// last ones; a clip that short would not be seen anyway.
constexpr std::int64_t kMaxPassesPerStep = 64;

// One copy of each distinct list of frames, for the life of the program:
// the units of a kind share their clips' lists. Lists are few (one per
// clip of the content), and a set's elements never move.
const Sprite* const* InternFrames(const std::vector<const Sprite*>& frames) {
    static std::set<std::vector<const Sprite*>> lists;
    return lists.insert(frames).first->data();
}

std::size_t HashName(std::string_view name) {
    return std::hash<std::string_view>{}(name);
}

}  // namespace

void Animator::ReadFields(FieldReader& fields) {
    using Json = FieldReader::Json;
    fields.Read("defaultState", _defaultState);
    fields.Read("useUnscaledTime", _useUnscaledTime);
    float speed = _speed;
    fields.Read("speed", speed);
    SetSpeed(speed);

    const Json* states = fields.Raw("states");
    if (states == nullptr) {
        return;
    }
    auto error = [&fields](const std::string& at, const std::string& message) {
        fields.Error(at.c_str(), message);
    };
    if (!states->is_array()) {
        error("states", "expected an array of states");
        return;
    }
    const SpriteLibrary* library =
        fields.GetWorld() != nullptr ? fields.GetWorld()->GetService<SpriteLibrary>() : nullptr;
    static const std::set<std::string> kKeys = {"name",   "frames", "fps",
                                                "length", "loop",   "events"};
    for (std::size_t i = 0; i < states->size(); ++i) {
        const Json& s = (*states)[i];
        const std::string at = "states/" + std::to_string(i);
        if (!s.is_object()) {
            error(at, "expected a state object");
            continue;
        }
        for (const auto& [key, value] : s.items()) {
            if (kKeys.count(key) == 0) {
                error(at + "/" + key, "unknown field");
            }
        }
        AnimationClip clip;
        if (!s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty()) {
            error(at + "/name", "a state needs a name");
            continue;
        }
        clip.name = s["name"].get<std::string>();
        if (!s.contains("frames") || !s["frames"].is_array() || s["frames"].empty()) {
            error(at + "/frames", "expected a non-empty array of sprite names");
            continue;
        }
        const Json& frames = s["frames"];
        for (std::size_t f = 0; f < frames.size(); ++f) {
            const std::string fat = at + "/frames/" + std::to_string(f);
            if (!frames[f].is_string()) {
                error(fat, "expected a sprite name");
                continue;
            }
            const std::string spriteName = frames[f].get<std::string>();
            const Sprite* sprite = library != nullptr ? library->FindSprite(spriteName) : nullptr;
            if (sprite == nullptr) {
                error(fat, "unknown sprite \"" + spriteName + "\"");
            }
            clip.frames.push_back(sprite);
        }
        if (s.contains("fps") && s.contains("length")) {
            error(at, "give either fps or length, not both");
        } else if (s.contains("fps")) {
            if (!s["fps"].is_number() || !(s["fps"].get<float>() > 0.0f)) {
                error(at + "/fps", "expected a number above 0");
            } else {
                clip.frameRate = s["fps"].get<float>();
            }
        } else if (s.contains("length")) {
            if (!s["length"].is_number() || !(s["length"].get<float>() > 0.0f)) {
                error(at + "/length", "expected seconds above 0");
            } else {
                clip.frameRate = static_cast<float>(clip.frames.size()) / s["length"].get<float>();
            }
        }
        if (s.contains("loop")) {
            if (s["loop"].is_boolean()) {
                clip.loop = s["loop"].get<bool>();
            } else {
                error(at + "/loop", "expected true or false");
            }
        }
        if (s.contains("events")) {
            const Json& events = s["events"];
            if (!events.is_array()) {
                error(at + "/events", "expected an array of events");
            } else {
                for (std::size_t e = 0; e < events.size(); ++e) {
                    const std::string eat = at + "/events/" + std::to_string(e);
                    const Json& ev = events[e];
                    if (!ev.is_object() || !ev.contains("frame") ||
                        !ev["frame"].is_number_integer() || !ev.contains("function") ||
                        !ev["function"].is_string()) {
                        error(eat, "expected { \"frame\": index, \"function\": name }");
                        continue;
                    }
                    const int frame = ev["frame"].get<int>();
                    if (frame < 0 || frame >= static_cast<int>(clip.frames.size())) {
                        error(eat + "/frame", "frame " + std::to_string(frame) +
                                                  " is not one of the state's " +
                                                  std::to_string(clip.frames.size()) + " frames");
                        continue;
                    }
                    clip.events.push_back({frame, ev["function"].get<std::string>()});
                }
            }
        }
        for (const AnimationClip& other : _clips) {
            if (other.name == clip.name) {
                error(at + "/name", "a second state named \"" + clip.name + "\"");
            }
        }
        _clips.push_back(std::move(clip));
        BindEvents(_clips.size() - 1);
    }
    if (!_defaultState.empty() && FindClip(_defaultState) == nullptr) {
        fields.Error("defaultState", "no state named \"" + _defaultState + "\"");
    }
}

void Animator::Awake() {
    _clock = &GetTime();
    _renderer = GetComponent<SpriteRenderer>();
    if (_current < 0 && !_clips.empty()) {
        Play(_defaultState.empty() ? std::string_view(_clips.front().name) : _defaultState);
    } else if (_current >= 0) {
        ShowFrame(CurrentFrame());
    }
}

void Animator::Update() {
    const Time& time = *_clock;
    Advance(_useUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
}

void Animator::SetSpeed(float speed) {
    _speed = speed < 0.0f ? 0.0f : speed;
    Rest();
}

void Animator::Rest() {
    SetUpdating(!(_speed == 0.0f && _time < _nextStepAt && _time < _wakeAt));
}

void Animator::OnDisable() {
    WakeSleeper();
}

void Animator::OnDestroy() {
    WakeSleeper();
}

void Animator::AddClip(AnimationClip clip) {
    for (std::size_t i = 0; i < _clips.size(); ++i) {
        if (_clips[i].name == clip.name) {
            _clips[i] = std::move(clip);
            BindEvents(i);
            if (static_cast<int>(i) == _current) {
                // A new length moves the fraction the sleeper waits for.
                WakeSleeper();
                TakeCurrentFigures();
                Rest();
            }
            return;
        }
    }
    _clips.push_back(std::move(clip));
    BindEvents(_clips.size() - 1);
    if (_current < 0) {
        Play(_clips.back().name);
    }
}

const AnimationClip* Animator::FindClip(std::string_view name) const {
    for (const AnimationClip& clip : _clips) {
        if (clip.name == name) {
            return &clip;
        }
    }
    return nullptr;
}

int Animator::FindState(std::string_view name) const {
    const std::size_t hash = HashName(name);
    for (std::size_t i = 0; i < _figures.size(); ++i) {
        if (_figures[i].nameHash == hash && _clips[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Animator::Play(std::string_view stateName) {
    if (const int i = FindState(stateName); i >= 0) {
        _current = i;
        _time = 0.0;
        WakeSleeper();
        _lastStep = -1;
        TakeCurrentFigures();  // after the playhead: it finds the next frame's start
        ++_plays;
        ShowFrame(0);
        Rest();
        return true;
    }
    Log().warn("Animator on {}: no state named \"{}\"", GetEntity().Name(), stateName);
    return false;
}

const std::string& Animator::CurrentStateName() const {
    // The function returns a reference, so the empty answer needs a string that outlives the call.
    static const std::string none;
    return _current >= 0 ? _clips[static_cast<std::size_t>(_current)].name : none;
}

int Animator::CurrentFrame() const {
    const std::int64_t count = _frameCount;
    if (_current < 0 || count == 0) {
        return -1;
    }
    const std::int64_t step = std::max<std::int64_t>(_lastStep, 0);
    return static_cast<int>(_loop ? step % count : std::min(step, count - 1));
}

Subscription Animator::RegisterEvent(const std::string& name, std::function<void()> fn) {
    // Registrations under one name share a single event, created on first use, so several
    // components can answer the same call.
    return _events[name].Subscribe(std::move(fn));
}

void Animator::Advance(float seconds) {
    const std::int64_t count = _frameCount;
    if (_current < 0 || count == 0 || _frameRate <= 0.0f) {
        return;
    }
    _time += static_cast<double>(seconds) * static_cast<double>(_speed);
    if (_time < _nextStepAt && _time < _wakeAt) {
        return;  // still inside the frame shown, and nobody to wake
    }
    if (_time >= _nextStepAt) {
        EnterFrames();
    }
    // After the frame's events, which may have played another state.
    if (_time >= _wakeAt) {
        LookForWake();
    }
    if (_speed == 0.0f) {
        Rest();  // faster, it is awake already
    }
}

float Animator::PassFraction() const {
    const float t = NormalizedTime();
    return t - math::Floor(t);
}

void Animator::WakeWhenPast(float fraction, Component& sleeper) {
    if (_sleeper.Get() != &sleeper) {
        WakeSleeper();
    }
    _sleeper = &sleeper;
    _wakeFraction = fraction;
    _wakeAt = -std::numeric_limits<double>::infinity();
    LookForWake();
    Rest();
}

void Animator::LookForWake() {
    if (PassFraction() > _wakeFraction) {
        WakeSleeper();
        return;
    }
    _wakeAt = NextWakeLook();
}

double Animator::NextWakeLook() const {
    // The fraction is worked out in float from the unwrapped playhead, so it
    // may pass a little before the exact moment: look from a hundredth of a
    // pass early, far more than that rounding while the passes are few.
    constexpr double kEarly = 0.01;
    constexpr double kManyPasses = 1e4;
    const auto length = static_cast<double>(CurrentStateLength());
    if (!(length > 0.0)) {
        return std::numeric_limits<double>::infinity();  // the fraction stays 0
    }
    const double passes = std::floor(_time / length);
    if (passes > kManyPasses) {
        return -std::numeric_limits<double>::infinity();
    }
    const double at = (passes + static_cast<double>(_wakeFraction) - kEarly) * length;
    return at > _time ? at : -std::numeric_limits<double>::infinity();
}

void Animator::WakeSleeper() {
    _wakeAt = std::numeric_limits<double>::infinity();
    Component* sleeper = _sleeper.Get();
    _sleeper.Reset();
    if (sleeper != nullptr) {
        sleeper->SetUpdating(true);
    }
}

void Animator::EnterFrames() {
    const std::int64_t count = _frameCount;
    std::int64_t step = StepAt(_time);
    const bool loop = _loop;
    if (!loop) {
        step = std::min(step, count - 1);
    }
    if (step <= _lastStep) {
        return;
    }
    std::int64_t from = _lastStep + 1;
    from = std::max(from, step - kMaxPassesPerStep * count + 1);
    _lastStep = step;
    FindNextStep();
    ShowFrame(static_cast<int>(loop ? step % count : step));

    if (_boundCount == 0) {
        return;
    }
    // Events run game code, which may Play another state: stop at once then.
    const std::uint64_t play = _plays;
    for (std::int64_t s = from; s <= step && play == _plays; ++s) {
        const auto frame = static_cast<int>(s % count);
        if (frame >= 64 || ((_eventFrames >> frame) & 1u) != 0) {
            FireEvents(frame, play);
        }
    }
}

std::int64_t Animator::StepAt(double time) const {
    return math::FloorToInt64(time * static_cast<double>(_frameRate) + kFrameEpsilon);
}

void Animator::FindNextStep() {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // Anything not above the first time that enters a new frame will do:
    // before it the full computation would find nothing new either.
    _nextStepAt = -kInfinity;
    if (_current < 0 || _frameCount == 0 || !(_frameRate > 0.0f) || _lastStep < 0) {
        return;
    }
    if (!_loop && _lastStep >= _frameCount - 1) {
        _nextStepAt = kInfinity;  // holds its last frame
        return;
    }
    // The first time that enters the next frame solves time x rate + the
    // tolerance = next frame; rounding moves it from this estimate by a few
    // parts in 1e16, so a billionth less is never past it. A playhead in
    // that sliver only takes the full computation.
    const double start =
        (static_cast<double>(_lastStep + 1) - kFrameEpsilon) / static_cast<double>(_frameRate);
    _nextStepAt = start * (1.0 - 1e-9);
}

void Animator::ShowFrame(int frame) {
    if (_current < 0 || frame < 0 || frame >= _frameCount) {
        return;
    }
    if (SpriteRenderer* renderer = _renderer.Get()) {
        renderer->SetSprite(_frames[frame]);
    }
}

void Animator::TakeCurrentFigures() {
    const auto current = static_cast<std::size_t>(_current);
    const ClipFigures& f = _figures[current];
    _frameCount = f.frameCount;
    _frames = f.frames;
    _boundCount = f.boundCount;
    if (f.boundCount <= kBoundInPlace) {
        std::copy_n(f.bound, kBoundInPlace, _bound);
        _boundEvents = _bound;
    } else {
        _boundEvents = _clipEvents[current].data();
    }
    _frameRate = f.frameRate;
    _length = f.length;
    _loop = f.loop;
    _eventFrames = f.eventFrames;
    FindNextStep();
}

void Animator::BindEvents(std::size_t clip) {
    _clipEvents.resize(_clips.size());
    _figures.resize(_clips.size());
    const AnimationClip& c = _clips[clip];
    std::vector<BoundEvent>& bound = _clipEvents[clip];
    bound.clear();
    for (const AnimationEvent& e : c.events) {
        bound.push_back({e.frame, _events[e.function].GetHandle()});
    }
    ClipFigures& f = _figures[clip];
    f.frames = InternFrames(c.frames);
    f.frameCount = static_cast<std::int64_t>(c.frames.size());
    f.eventFrames = 0;
    for (const AnimationEvent& e : c.events) {
        if (e.frame >= 0 && e.frame < 64) {
            f.eventFrames |= std::uint64_t{1} << e.frame;
        }
    }
    f.nameHash = HashName(c.name);
    f.frameRate = c.frameRate;
    f.length = c.Length();
    f.loop = c.loop;
    f.boundCount = bound.size();
    std::fill(std::begin(f.bound), std::end(f.bound), BoundEvent{});
    std::copy_n(bound.begin(), std::min(bound.size(), kBoundInPlace), f.bound);
    // A playing clip replaced has its figures taken again by AddClip.
}

void Animator::FireEvents(int frame, std::uint64_t play) {
    // The bound list is read afresh after each call: an operation may
    // replace the playing state, which binds its events again.
    for (std::size_t i = 0; play == _plays && i < _boundCount; ++i) {
        const BoundEvent& bound = _boundEvents[i];
        if (bound.frame != frame) {
            continue;
        }
        const Event<>::Handle event = bound.event;
        if (event.ListenerCount() > 0) {
            event.Raise();
        } else {
            const AnimationClip& clip = _clips[static_cast<std::size_t>(_current)];
            if (_warnedEvents.insert(clip.events[i].function).second) {
                Log().warn("Animator on {}: state \"{}\" calls \"{}\", which nothing registered",
                           GetEntity().Name(), clip.name, clip.events[i].function);
            }
        }
    }
}

}  // namespace engine
