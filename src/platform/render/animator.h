// Plays sprite animations on its entity's SpriteRenderer: named states, one
// clip each, played by name; advanced every Update by the scaled frame time
// (or real time, for menus shown while the game is paused) times Speed().
// Speed 0 or a disabled animator holds the current frame where it is.
//
// Frame events fire when the playhead reaches their frame, exactly once per
// pass, also when one long frame step jumps over several frames or passes.
// They call operations that components register by name.
//
// NormalizedTime() is the time played divided by the clip length, without
// wrapping: the integer part counts finished passes and the fractional part
// is the position in the current one (take the fraction for a looping
// clip). A non-looping clip holds its last frame and its normalised time
// goes on growing past 1, as mature engines report; >= 1 means finished.
#pragma once

#include "platform/core/event.h"
#include "platform/render/animation_clip.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SpriteRenderer;
class Time;

class Animator final : public Component {
public:
    // --- designer fields ------------------------------------------------
    // "states": [ { "name": "Attack", "frames": ["knight_attack_0", ...],
    //               "fps": 10 | "length": 0.6, "loop": true,
    //               "events": [ { "frame": 3, "function": "Attack" } ] } ],
    // "defaultState": "Move" (else the first), "useUnscaledTime": false,
    // "speed": 1
    void ReadFields(FieldReader& fields) override;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Adds a state (or replaces the one of that name). The first state added
    // to an animator with nothing playing starts playing.
    void AddClip(AnimationClip clip);
    const std::vector<AnimationClip>& Clips() const { return _clips; }
    const AnimationClip* FindClip(std::string_view name) const;

    // Starts a state from its first frame, also when it is already playing.
    // An unknown name logs a warning and changes nothing; returns false.
    bool Play(std::string_view stateName);
    // "" when nothing plays.
    const std::string& CurrentStateName() const;
    bool IsPlaying(std::string_view stateName) const { return CurrentStateName() == stateName; }

    float Speed() const { return _speed; }
    // Negative speeds count as 0. At speed 0 the playhead stands still and
    // the animator sleeps (skips its updates) until something changes it.
    void SetSpeed(float speed);
    bool UseUnscaledTime() const { return _useUnscaledTime; }
    void SetUseUnscaledTime(bool unscaled) { _useUnscaledTime = unscaled; }

    // Seconds of one pass of the current state at speed 1; 0 when none.
    float CurrentStateLength() const { return _current >= 0 ? _length : 0.0f; }
    float NormalizedTime() const {
        const float length = CurrentStateLength();
        return length > 0.0f ? static_cast<float>(_time / static_cast<double>(length)) : 0.0f;
    }
    // The fractional part of NormalizedTime(): how far into its pass the
    // current state is, from 0 up to below 1.
    float PassFraction() const;
    // Index of the frame shown; -1 when nothing plays.
    int CurrentFrame() const;

    // For a component that waits for a moment of the animation and sleeps
    // until then (Component::SetUpdating(false)): wakes it after the first
    // update that leaves PassFraction() above fraction, or sooner, when a
    // state is played, the playing state is replaced, or this animator is
    // disabled or destroyed. Wakes it at once if the fraction is passed already. One
    // sleeper at a time: a new one wakes the last.
    void WakeWhenPast(float fraction, Component& sleeper);

    // Calls fn for every event named name; the registration ends with the
    // returned subscription.
    [[nodiscard]] Subscription RegisterEvent(const std::string& name, std::function<void()> fn);

    // Moves the playhead by seconds (times Speed()), as Update does.
    void Advance(float seconds);

private:
    // An event of a clip: its frame and the operation it calls.
    struct BoundEvent {
        int frame;
        Event<>::Handle event;
    };
    // Most clips have one or two events; those are kept in place.
    static constexpr std::size_t kBoundInPlace = 2;
    // What playing a clip takes from it, worked out once when the clip
    // comes, so that starting a state reads this and nothing of the clip.
    struct ClipFigures {
        // The clip's frames, interned: every animator with the same frames
        // shares one list, which stays warm for all of them.
        const Sprite* const* frames = nullptr;
        std::int64_t frameCount = 0;
        // Bit f set: the clip has an event on frame f.
        std::uint64_t eventFrames = 0;
        std::size_t nameHash = 0;
        float frameRate = 0.0f;
        float length = 0.0f;
        bool loop = true;
        std::size_t boundCount = 0;
        BoundEvent bound[kBoundInPlace] = {};
    };

    // Frames entered since Play at a playhead time (before the clip's end
    // is applied).
    std::int64_t StepAt(double time) const;
    void FindNextStep();
    // The clip of that name, or -1.
    int FindState(std::string_view name) const;
    // The rest of Advance, once the playhead reaches a new frame.
    void EnterFrames();
    void ShowFrame(int frame);
    void FireEvents(int frame, std::uint64_t play);
    // The registration list each of a clip's events calls, found once, and
    // the clip's figures.
    void BindEvents(std::size_t clip);
    // Copies the playing clip's figures into the animator.
    void TakeCurrentFigures();
    // Wakes the sleeper if its fraction is passed, else finds when to look again.
    void LookForWake();
    // The first _time at which the sleeper's fraction could be passed, or a
    // little less; -infinity to look after every update.
    double NextWakeLook() const;
    void WakeSleeper();
    // Sleeps while an update could change nothing: at speed 0, inside the
    // frame shown and with no sleeper's fraction to look for.
    void Rest();

    // The playhead and the playing clip's figures come first, next to what
    // the update loop reads, so that a frame which enters no new animation
    // frame reads one or two cache lines of the animator and nothing else.
    double _time = 0.0;  // seconds into the state, unwrapped
    // The world's clock (set in Awake), so an update reads no entity.
    const Time* _clock = nullptr;
    // The first _time that enters a frame after _lastStep (or less).
    double _nextStepAt = -std::numeric_limits<double>::infinity();
    // From this _time on, an update looks whether the sleeper's fraction is
    // passed; infinity without a sleeper.
    double _wakeAt = std::numeric_limits<double>::infinity();
    std::int64_t _lastStep = -1;  // frames entered since Play, unwrapped
    std::int64_t _frameCount = 0;
    // Bit f set: the clip has an event on frame f (frames from 64 on are
    // always looked at).
    std::uint64_t _eventFrames = 0;
    float _frameRate = 0.0f;
    float _speed = 1.0f;
    int _current = -1;
    bool _loop = true;
    bool _useUnscaledTime = false;
    float _length = 0.0f;
    std::uint64_t _plays = 0;  // bumped by Play, so events can tell a restart
    // Read only when a new frame is entered.
    // The playing clip's sprites (an interned list, which never moves).
    const Sprite* const* _frames = nullptr;
    // The playing clip's bound events: _bound, or for more than fit there
    // its list in _clipEvents, whose storage stays put while other clips
    // come; replacing the clip takes them again.
    const BoundEvent* _boundEvents = nullptr;
    std::size_t _boundCount = 0;
    BoundEvent _bound[kBoundInPlace] = {};
    Ref<SpriteRenderer> _renderer;
    Ref<Component> _sleeper;
    float _wakeFraction = 0.0f;

    std::vector<AnimationClip> _clips;
    // Parallel to _clips: per event, its frame and the map entry of its
    // operation (map nodes stay put; an entry is made on first use, empty
    // until someone registers), so a frame with an event costs no name
    // look-up and reads no clip.
    std::vector<std::vector<BoundEvent>> _clipEvents;
    std::vector<ClipFigures> _figures;  // parallel to _clips
    std::string _defaultState;
    std::map<std::string, Event<>, std::less<>> _events;
    std::set<std::string, std::less<>> _warnedEvents;
};

}  // namespace engine
