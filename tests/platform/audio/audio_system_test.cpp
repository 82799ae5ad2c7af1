// The audio system over the recording backend: the voice limit per clip,
// voices ending after their length, the pitch cache, listener volume, the
// global pause and the clip library.
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"

#include "platform/audio/audio_test_clips.h"
#include "support/case_name.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using audio_test::Clip;
using engine::AudioSystem;
using engine::NullAudioBackend;
using engine::PlaySettings;

// The test world base is built before the constructor body runs, so World() is ready when the
// audio system is installed. Tests drive the system through audio and read what reached the device
// side through backend.
class AudioSystemTest : public ::testing::Test, public testing_support::TestWorld {
protected:
    AudioSystemTest() {
        auto owned = std::make_unique<NullAudioBackend>();
        // The raw pointer is taken before the move, because owned is null afterwards. The tests
        // only borrow the backend and must not delete it.
        backend = owned.get();
        audio = &AudioSystem::Install(World(), std::move(owned));
    }
    NullAudioBackend* backend;
    AudioSystem* audio;
};

TEST_F(AudioSystemTest, FiveOneShotsOfOneClipGiveFourVoices) {
    auto hit = Clip("hit");
    auto other = Clip("other");
    int played = 0;
    for (int i = 0; i < 5; ++i) {
        // A refused play returns voice id 0, so this counts the plays that were accepted.
        played += audio->PlayOneShot(hit) != 0 ? 1 : 0;
    }
    EXPECT_EQ(played, AudioSystem::kMaxVoicesPerClip);
    EXPECT_EQ(audio->PlayingCount(*hit), 4);
    EXPECT_NE(audio->PlayOneShot(other), 0u) << "the limit is per clip";
    // Four plays of one clip plus one of the other: the refused fifth play never reached the
    // backend.
    ASSERT_EQ(backend->Plays().size(), 5u);

    RunSeconds(hit->Length());
    EXPECT_EQ(audio->PlayingCount(*hit), 0);
    EXPECT_NE(audio->PlayOneShot(hit), 0u) << "a clip that ended frees its voices";
}

// The frame counts follow from 0.1 s / pitch * 60: pitch 1 gives 6 frames, pitch 2 gives 0.05 s or
// 3 frames, and pitch 0.5 gives 0.2 s or 12 frames.
struct LengthCase {
    const char* name;
    float pitch;
    bool loop;
    int framesPlaying;  // frames after which the voice is over; -1 never
};

class VoiceLength : public AudioSystemTest, public ::testing::WithParamInterface<LengthCase> {};

// A 0.1 s clip at 1/60 s frames.
TEST_P(VoiceLength, EndsAfterTheClipLengthOverPitch) {
    const LengthCase& c = GetParam();
    auto clip = Clip("tone");
    const engine::VoiceId v = audio->Play(clip, PlaySettings{1.0f, c.pitch, c.loop});
    ASSERT_NE(v, 0u);
    // A looping voice has no last frame, so 120 frames, twenty times the clip's length, stand in
    // for never.
    const int frames = c.framesPlaying < 0 ? 120 : c.framesPlaying;
    // Stopping one frame short pins the end to an exact frame: at double pitch the voice must
    // still play after 2 frames and be gone after the third.
    Step(frames - 1);
    EXPECT_TRUE(audio->IsPlaying(v));
    Step();
    EXPECT_EQ(audio->IsPlaying(v), c.framesPlaying < 0);
    EXPECT_EQ(backend->LiveVoiceCount(), c.framesPlaying < 0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Audio, VoiceLength,
                         ::testing::Values(LengthCase{"NormalPitch", 1.0f, false, 6},
                                           LengthCase{"DoublePitch", 2.0f, false, 3},
                                           LengthCase{"HalfPitch", 0.5f, false, 12},
                                           LengthCase{"Looping", 1.0f, true, -1}),
                         testing_support::CaseName());

// Voices of a 0.1 s clip started at different frames: a long one started
// first keeps no shorter one alive, and each ends on its own frame.
TEST_F(AudioSystemTest, OverlappingVoicesEachEndAfterTheirOwnLength) {
    auto clip = Clip("tone");
    // Counted from here, slow should end at frame 12; fast and normal start at frame 2 and should
    // end at frames 5 and 8. The steps below stop one frame before each end and then on it.
    const engine::VoiceId slow = audio->Play(clip, PlaySettings{1.0f, 0.5f, false});  // 12 frames
    Step(2);
    const engine::VoiceId fast = audio->Play(clip, PlaySettings{1.0f, 2.0f, false});    // 3 frames
    const engine::VoiceId normal = audio->Play(clip, PlaySettings{1.0f, 1.0f, false});  // 6
    Step(2);
    EXPECT_TRUE(audio->IsPlaying(fast));
    Step();
    EXPECT_FALSE(audio->IsPlaying(fast));
    EXPECT_TRUE(audio->IsPlaying(normal));
    Step(2);
    EXPECT_TRUE(audio->IsPlaying(normal));
    Step();
    EXPECT_FALSE(audio->IsPlaying(normal));
    EXPECT_TRUE(audio->IsPlaying(slow));
    Step(3);
    EXPECT_TRUE(audio->IsPlaying(slow));
    Step();
    EXPECT_FALSE(audio->IsPlaying(slow));
    EXPECT_EQ(backend->LiveVoiceCount(), 0u);
}

TEST_F(AudioSystemTest, APitchedClipIsPreparedOnce) {
    auto clip = Clip("step");
    audio->PlayOneShot(clip, 1.0f, 1.5f);
    audio->PlayOneShot(clip, 1.0f, 1.5f);
    // 1.504 rounds to 1.50 in steps of a hundredth, so it shares the sound already prepared for
    // 1.5.
    audio->PlayOneShot(clip, 1.0f, 1.504f);
    EXPECT_EQ(backend->PrepareCount(), 1);
    EXPECT_FLOAT_EQ(backend->Plays().back().pitch, 1.5f) << "plays the pitch it was prepared at";

    // This is the clip's fourth live voice, which is exactly the limit; one more play of it in
    // this test would be refused.
    audio->PlayOneShot(clip, 1.0f, 1.0f);
    audio->PlayOneShot(Clip("other"), 1.0f, 1.5f);
    // Clip and pitch together decide what is prepared: this clip at 1.5 and at 1.0, and the other
    // clip at 1.5.
    EXPECT_EQ(backend->PrepareCount(), 3);
    EXPECT_EQ(audio->CachedSoundCount(), 3u);
}

TEST_F(AudioSystemTest, CacheLetsGoOfClipsNobodyHolds) {
    auto once = Clip("once");
    audio->PlayOneShot(once);
    // Twice the clip's length, so its voice is over before the test gives up its own reference.
    RunSeconds(0.2);
    once.reset();
    audio->PlayOneShot(Clip("next"));
    // The one entry belongs to the clip just played; had the dropped clip stayed cached, the count
    // would be 2.
    EXPECT_EQ(audio->CachedSoundCount(), 1u);
}

TEST_F(AudioSystemTest, PitchIsClampedAndQuantised) {
    EXPECT_FLOAT_EQ(AudioSystem::QuantisePitch(1.234f), 1.23f);
    EXPECT_FLOAT_EQ(AudioSystem::QuantisePitch(0.0f), AudioSystem::kMinPitch);
    EXPECT_FLOAT_EQ(AudioSystem::QuantisePitch(10.0f), AudioSystem::kMaxPitch);
    // NaN compares false with both limits, so a plain clamp would let it through; normal pitch is
    // expected instead.
    EXPECT_FLOAT_EQ(AudioSystem::QuantisePitch(std::nanf("")), 1.0f);
}

TEST_F(AudioSystemTest, ListenerVolumeScalesNewAndPlayingVoices) {
    auto clip = Clip("music", 10.0);
    audio->SetListenerVolume(0.5f);
    audio->Play(clip, PlaySettings{0.5f, 1.0f, true});
    ASSERT_EQ(backend->Plays().size(), 1u);
    const auto voice = backend->Plays()[0].voice;
    // The backend gets the product of both volumes, 0.5 * 0.5. The voice's own 0.5 must survive,
    // since raising the listener to 1 brings it back to 0.5 below.
    EXPECT_FLOAT_EQ(backend->Plays()[0].volume, 0.25f);

    audio->SetListenerVolume(1.0f);
    EXPECT_FLOAT_EQ(backend->VoiceVolume(voice), 0.5f);
    // Values above 1 are held at 1.
    audio->SetListenerVolume(3.0f);
    EXPECT_FLOAT_EQ(audio->ListenerVolume(), 1.0f);
    audio->SetListenerVolume(0.0f);
    EXPECT_FLOAT_EQ(backend->VoiceVolume(voice), 0.0f);
}

TEST_F(AudioSystemTest, PauseHoldsEveryVoiceWhereItIs) {
    auto clip = Clip("horn");  // 6 frames long
    const auto first = audio->Play(clip);
    Step(3);
    audio->SetPaused(true);
    EXPECT_TRUE(backend->Paused());
    const auto second = audio->Play(clip);
    // The second voice already has an id and counts as playing, though the backend has not heard
    // of it yet.
    EXPECT_EQ(backend->Plays().size(), 1u) << "a voice started while paused waits";

    // Far longer than the clip, so a voice whose time ran on during the pause would have ended
    // here.
    RunSeconds(5.0);
    EXPECT_TRUE(audio->IsPlaying(first));
    EXPECT_TRUE(audio->IsPlaying(second));

    audio->SetPaused(false);
    EXPECT_FALSE(backend->Paused());
    ASSERT_EQ(backend->Plays().size(), 2u);
    // The waiting voice starts at the moment of resuming, not when Play was called, so it has all
    // 6 frames ahead while the first has 3.
    EXPECT_DOUBLE_EQ(backend->Plays()[1].time, World().GetTime().RealtimeSinceStartup());
    Step(2);
    EXPECT_TRUE(audio->IsPlaying(first));
    Step();
    EXPECT_FALSE(audio->IsPlaying(first)) << "three frames were left when it paused";
    EXPECT_TRUE(audio->IsPlaying(second));
    Step(3);
    EXPECT_FALSE(audio->IsPlaying(second));
}

TEST_F(AudioSystemTest, StopSilencesOneVoice) {
    auto clip = Clip("loop");
    // Both voices share clip and settings, so only the id tells them apart, and as they loop
    // neither can end by itself.
    const auto a = audio->Play(clip, PlaySettings{1, 1, true});
    const auto b = audio->Play(clip, PlaySettings{1, 1, true});
    audio->Stop(a);
    EXPECT_FALSE(audio->IsPlaying(a));
    EXPECT_TRUE(audio->IsPlaying(b));
    EXPECT_EQ(backend->StopCount(), 1);
    EXPECT_EQ(backend->LiveVoiceCount(), 1u);
}

TEST_F(AudioSystemTest, ClipLibraryFindsByNameAndRefusesDuplicates) {
    auto horn = Clip("horn");
    EXPECT_TRUE(audio->AddClip("horn", horn));
    EXPECT_FALSE(audio->AddClip("horn", Clip("another horn")));
    EXPECT_FALSE(audio->AddClip("empty", nullptr));
    // This compares pointers, so it also shows that the refused duplicate did not replace the
    // first clip.
    EXPECT_EQ(audio->FindClip("horn"), horn);
    EXPECT_EQ(audio->FindClip("drum"), nullptr);
    EXPECT_EQ(audio->Play(nullptr), 0u);
}

}  // namespace
