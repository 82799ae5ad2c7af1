// AudioSource on entities: play on awake, one-shots scaled by the source's
// volume, everything stopping with the entity, and sources from templates.
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_components.h"
#include "platform/audio/null_audio_backend.h"

#include "platform/audio/audio_test_clips.h"
#include "platform/runtime/entity_template.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using audio_test::Clip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::Entity;
using engine::NullAudioBackend;

// Drives AudioSource components in a test world and reads what reached a recording backend. The
// constructor hands the backend to the audio system and keeps a plain pointer for the checks.
// Tests get a source from MakeSource or from a JSON template, act on it, and compare the recorded
// plays and live voices with what the source itself reports. The template fixture adds a component
// registry and a named clip on top of the same setup.
class AudioSourceTest : public ::testing::Test, public testing_support::TestWorld {
protected:
    AudioSourceTest() {
        auto owned = std::make_unique<NullAudioBackend>();
        // The pointer has to be taken before the move, which leaves owned empty.
        backend = owned.get();
        audio = &AudioSystem::Install(World(), std::move(owned));
    }
    // The entity stays inactive while the source is set up, so the final SetActive(true) wakes it
    // with its clip and flags in place. The ten-second clip, looping by default, keeps sounding
    // for the whole test.
    AudioSource* MakeSource(bool playOnAwake, bool loop = true) {
        Entity* e = World().CreateEntity("Speaker");
        e->SetActive(false);
        auto* s = e->AddComponent<AudioSource>();
        s->SetClip(Clip("music", 10.0));
        s->SetLoop(loop);
        s->SetPlayOnAwake(playOnAwake);
        e->SetActive(true);
        return s;
    }
    NullAudioBackend* backend;
    AudioSystem* audio;
};

TEST_F(AudioSourceTest, PlaysOnAwakeOnlyWhenAskedTo) {
    AudioSource* quiet = MakeSource(false);
    EXPECT_FALSE(quiet->IsPlaying());
    AudioSource* loud = MakeSource(true);
    EXPECT_TRUE(loud->IsPlaying());
    // Both sources share this backend, so a single recorded play also shows that the quiet one
    // sent nothing.
    ASSERT_EQ(backend->Plays().size(), 1u);
    EXPECT_TRUE(backend->Plays()[0].loop);
}

TEST_F(AudioSourceTest, OneShotVolumeIsSourceVolumeTimesScale) {
    AudioSource* s = MakeSource(false);
    s->SetVolume(0.5f);
    ASSERT_TRUE(s->PlayOneShot(Clip("hit"), 0.5f));
    const auto voice = backend->Plays().back().voice;
    EXPECT_FLOAT_EQ(backend->Plays().back().volume, 0.25f);
    EXPECT_FALSE(s->IsPlaying()) << "a one-shot is not the source's clip";

    // A source volume change reaches one-shots already sounding. The voice keeps its own scale of
    // 0.5, so it moves from 0.5 * 0.5 = 0.25 to 1.0 * 0.5 = 0.5.
    s->SetVolume(1.0f);
    EXPECT_FLOAT_EQ(backend->VoiceVolume(voice), 0.5f);
}

TEST_F(AudioSourceTest, OneShotsShareTheVoiceLimit) {
    AudioSource* s = MakeSource(false);
    // One clip object serves all five requests, so they count against the same limit. The request
    // past the limit returns false.
    auto hit = Clip("hit");
    int played = 0;
    for (int i = 0; i < 5; ++i) {
        played += s->PlayOneShot(hit) ? 1 : 0;
    }
    EXPECT_EQ(played, AudioSystem::kMaxVoicesPerClip);
}

TEST_F(AudioSourceTest, PlayRestartsTheClip) {
    AudioSource* s = MakeSource(true);
    s->Play();
    // The record keeps both plays, while one live voice shows that the second Play ended the
    // first.
    EXPECT_EQ(backend->Plays().size(), 2u);
    EXPECT_EQ(backend->LiveVoiceCount(), 1u);
}

struct EndCase {
    const char* name;
    std::function<void(engine::World&, AudioSource&)> end;
};

class SourceEnd : public AudioSourceTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SourceEnd, StopsTheClipAndItsOneShots) {
    AudioSource* s = MakeSource(true);
    ASSERT_TRUE(s->PlayOneShot(Clip("long", 10.0)));
    Step();
    // Two voices, the clip and the one-shot, must be sounding here, or the zero counts below would
    // prove nothing.
    ASSERT_EQ(audio->VoiceCount(), 2u);
    GetParam().end(World(), *s);
    // One frame passes before counting, so an end that takes effect during the frame is covered
    // too. The system's own count and the backend's voices must both reach zero.
    Step();
    EXPECT_EQ(audio->VoiceCount(), 0u);
    EXPECT_EQ(backend->LiveVoiceCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Audio, SourceEnd,
    ::testing::Values(
        EndCase{"EntityDestroyed",
                [](engine::World& w, AudioSource& s) { w.Destroy(&s.GetEntity()); }},
        EndCase{"EntityDeactivated",
                [](engine::World&, AudioSource& s) { s.GetEntity().SetActive(false); }},
        EndCase{"ComponentDisabled", [](engine::World&, AudioSource& s) { s.SetEnabled(false); }},
        EndCase{"Stopped", [](engine::World&, AudioSource& s) { s.Stop(); }}),
    [](const auto& info) { return std::string(info.param.name); });

class AudioTemplateTest : public AudioSourceTest {
protected:
    // The library is built on the registry, so registry has to be declared before it. The base
    // fixture is constructed first, which is why audio can be used in the body.
    AudioTemplateTest() : library(registry) {
        engine::RegisterAudioComponents(registry);
        audio->AddClip("horn", Clip("horn", 10.0));
    }
    bool Add(const char* json) {
        std::string error;
        return library.Add("Herald", "herald.json", engine::Template::Json::parse(json), error);
    }
    engine::ComponentRegistry registry;
    engine::TemplateLibrary library;
};

TEST_F(AudioTemplateTest, SourceFromATemplatePlaysItsNamedClip) {
    ASSERT_TRUE(Add(R"({"name": "Herald", "components": [
        {"type": "AudioSource", "clip": "horn", "volume": 0.5, "loop": true}]})"));
    EXPECT_TRUE(library.Validate(World()).empty());
    Entity* e = engine::Instantiate(World(), *library.Find("Herald"), {});
    auto* s = e->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Clip(), audio->FindClip("horn"));
    // The template says nothing about play on awake, so this also pins that a source plays on
    // awake by default.
    EXPECT_TRUE(s->IsPlaying());
    ASSERT_EQ(backend->Plays().size(), 1u);
    EXPECT_EQ(backend->Plays()[0].clip, "horn");
    EXPECT_FLOAT_EQ(backend->Plays()[0].volume, 0.5f);
}

TEST_F(AudioTemplateTest, UnknownClipAndBadVolumeAreReportedWithTheirPath) {
    // Add accepts the template although two of its values are bad. Validate finds them, because it
    // is given the world whose audio system knows the clip names.
    ASSERT_TRUE(Add(R"({"name": "Herald", "components": [
        {"type": "AudioSource", "clip": "trumpet", "volume": 2}]})"));
    const auto errors = library.Validate(World());
    ASSERT_EQ(errors.size(), 2u);
    // The path is the file name, the component's index and the field.
    EXPECT_EQ(errors[0], "herald.json/components/0/clip: unknown audio clip \"trumpet\"");
    EXPECT_EQ(errors[1], "herald.json/components/0/volume: expected a volume in 0..1");
}

}  // namespace
