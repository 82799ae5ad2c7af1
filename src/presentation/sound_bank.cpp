/*
 * Builds the audio manager from the sound manifest and the sound descriptions beside it.
 * CreateAudioManager reads the manifest, renders the clips the audio library lacks, then creates
 * an entity tree of sources and hands the finished lists to the manager. The library is the
 * meeting point: RenderMissingSounds fills it and ClipsFor reads it, so rendering has to come
 * first. List position stands for the enumerator value throughout, which is why faulty or silent
 * entries keep their place. Problems are gathered as messages in the result, and building goes on
 * with whatever could be read.
 */
#include "presentation/sound_bank.h"

#include "platform/audio/audio_system.h"
#include "platform/audio/sound_synth.h"
#include "platform/core/parallel_for.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/storage/file_system.h"
#include "platform/storage/json_reader.h"

#include <algorithm>

namespace {

using Entry = SoundEntry;

// Reads one manifest array into entries, keeping their order. The name callback gives the label
// expected at an index, so two swapped entries are both reported instead of quietly playing each
// other's sounds.
std::vector<Entry> ReadEntries(const engine::json::JsonReader& root, std::string_view key,
                               int count, std::string_view (*name)(int)) {
    std::vector<Entry> entries;
    const engine::json::JsonReader array = root.Array(key);
    if (!array.Valid()) {
        return entries;
    }
    // A wrong length is reported, but the entries present are still read, so their own mistakes
    // show up in the same run.
    if (array.Size() != static_cast<std::size_t>(count)) {
        array.Fail("expected " + std::to_string(count) + " entries, one per sound in order, not " +
                   std::to_string(array.Size()));
    }
    array.ForEachElement([&](const engine::json::JsonReader& e) {
        Entry entry;
        entry.label = e.String("SoundType");
        entry.sound = e.String("sound");
        entry.volume = e.Float("volume", 1.0f);
        entry.pitch = e.Float("pitch", 1.0f);
        // The number of entries stored so far is this element's index. The index < count test
        // keeps surplus elements from being compared with a name that does not exist.
        const int index = static_cast<int>(entries.size());
        if (index < count && entry.label != name(index)) {
            e.Fail("SoundType", "entry " + std::to_string(index) + " must be " +
                                    std::string(name(index)) + ", not " + entry.label);
        }
        if (entry.volume < 0.0f || entry.volume > 1.0f) {
            e.Fail("volume", "expected a volume in 0..1");
        }
        if (entry.pitch < engine::AudioSystem::kMinPitch ||
            entry.pitch > engine::AudioSystem::kMaxPitch) {
            e.Fail("pitch", "expected a pitch in 0.1..3");
        }
        // Stored even when a check above reported it; dropping it would shift every later entry to
        // the wrong sound.
        entries.push_back(std::move(entry));
    });
    return entries;
}

// Synthesises every description the entries name that the library does
// not hold yet, several at once: each is pure work on its own file, and
// rendering them one after another was a quarter of the game's start-up.
// The clips join the library here, on the calling thread, in entry order.
void RenderMissingSounds(engine::AudioSystem& audio, const std::filesystem::path& soundsDir,
                         const std::vector<std::pair<const Entry*, SoundGroup>>& entries,
                         std::vector<std::string>& errors) {
    std::vector<std::string> names;
    std::vector<SoundGroup> groups;
    for (const auto& [entry, group] : entries) {
        // Two entries may name the same description; it is rendered once, with the group of
        // whichever comes first. The caller lists battle entries first, so a sound shared with the
        // interface gets the battle loudness.
        if (!audio.FindClip(entry->sound) &&
            std::find(names.begin(), names.end(), entry->sound) == names.end()) {
            names.push_back(entry->sound);
            groups.push_back(group);
        }
    }
    // Sized before the parallel loop so that each worker writes only its own slot, and no lock or
    // reallocation is involved.
    std::vector<engine::synth::SoundFileResult> rendered(names.size());
    engine::ParallelFor(names.size(), [&](std::size_t i) {
        rendered[i] = LoadSoundClips(soundsDir, names[i], groups[i]);
    });
    for (engine::synth::SoundFileResult& loaded : rendered) {
        errors.insert(errors.end(), loaded.errors.begin(), loaded.errors.end());
        for (auto& clip : loaded.clips) {
            // Copied out first: within a single call, the clip could be moved from before Name()
            // is read.
            std::string name = clip->Name();
            audio.AddClip(std::move(name), std::move(clip));
        }
    }
}

// The clips of one description, from the library.
std::vector<std::shared_ptr<const engine::AudioClip>> ClipsFor(engine::AudioSystem& audio,
                                                               const Entry& entry) {
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    // Variants are stored as the plain name, then name#1, name#2 and so on. The search stops at
    // the first gap: with #1 and #3 present but no #2, only the plain clip and #1 are returned. An
    // unknown name gives an empty list.
    if (auto first = audio.FindClip(entry.sound)) {
        clips.push_back(first);
        for (int i = 1; auto more = audio.FindClip(entry.sound + "#" + std::to_string(i)); ++i) {
            clips.push_back(more);
        }
    }
    return clips;
}

// Creates a child entity holding one source, set up with the entry's volume and pitch. Play on
// awake is turned off so that the source waits for the manager.
engine::Ref<engine::AudioSource> AddSource(engine::World& world, engine::Entity* parent,
                                           const std::string& name,
                                           std::shared_ptr<const engine::AudioClip> clip,
                                           const Entry& entry) {
    engine::Entity* e = world.CreateEntity(name, parent);
    auto* source = e->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetClip(std::move(clip));
    source->SetVolume(entry.volume);
    source->SetPitch(entry.pitch);
    return source;
}

}  // namespace

float TargetLoudness(SoundGroup group) {
    return group == SoundGroup::Battle ? kBattleLoudness : kInterfaceLoudness;
}

engine::synth::SoundFileResult LoadSoundClips(const std::filesystem::path& soundsDir,
                                              const std::string& sound, SoundGroup group) {
    // The sound name serves both as the file name, with .json added, and as the name given to the
    // loader.
    return engine::synth::LoadSoundFile(soundsDir / (sound + ".json"), sound,
                                        TargetLoudness(group));
}

SoundManifest ReadSoundManifest(const std::filesystem::path& contentDir) {
    SoundManifest result;
    const std::filesystem::path manifest = contentDir / "sounds" / "sounds.json";
    engine::json::JsonErrors errors(manifest.string());
    const engine::ReadResult read = engine::DefaultFileSystem()->ReadFile(manifest);
    // A file that cannot be read or parsed leaves both lists empty and its reason in errors.
    if (!read.ok) {
        errors.Add(read.error);
    } else if (const auto parsed = engine::json::Parse(read.text); !parsed.ok) {
        errors.Add(parsed.error);
    } else {
        const engine::json::JsonReader root =
            engine::json::JsonReader(parsed.value, errors).ExpectObject();
        // The lambda captures nothing, so it converts to the plain function pointer ReadEntries
        // takes. The cast is valid because ReadEntries only asks for indices below the count.
        result.fx = ReadEntries(root, "SoundsFX", AudioManager::SoundFX::kCount, [](int i) {
            return AudioManager::Name(static_cast<AudioManager::SoundFX::Sound>(i));
        });
        result.ui = ReadEntries(root, "SoundsUI", AudioManager::SoundUI::kCount, [](int i) {
            return AudioManager::Name(static_cast<AudioManager::SoundUI::Sound>(i));
        });
    }
    result.errors = errors.Messages();
    return result;
}

AudioManagerBuildResult CreateAudioManager(engine::World& world,
                                           const std::filesystem::path& contentDir) {
    AudioManagerBuildResult result;
    // An existing manager is returned as it is, and contentDir is not read at all.
    if (AudioManager::Instance != nullptr) {
        result.manager = AudioManager::Instance;
        return result;
    }
    auto* audio = world.GetService<engine::AudioSystem>();
    if (audio == nullptr) {
        result.errors.push_back("Audio Manager: no audio system to load sounds into");
        return result;
    }

    const std::filesystem::path soundsDir = contentDir / "sounds";
    SoundManifest manifest = ReadSoundManifest(contentDir);
    const std::vector<Entry>& fx = manifest.fx;
    const std::vector<Entry>& ui = manifest.ui;
    // Only the errors are moved out; fx and ui still refer to the lists inside manifest.
    result.errors = std::move(manifest.errors);

    // Holds pointers into the manifest's lists, so those must not grow or go away until rendering
    // is done.
    std::vector<std::pair<const Entry*, SoundGroup>> all;
    for (const Entry& entry : fx) {
        all.emplace_back(&entry, SoundGroup::Battle);
    }
    for (const Entry& entry : ui) {
        all.emplace_back(&entry, SoundGroup::Interface);
    }
    RenderMissingSounds(*audio, soundsDir, all, result.errors);

    engine::Entity* root = world.CreateEntity("AudioManager");
    engine::Entity* fxRoot = world.CreateEntity("SoundsFX", root);
    engine::Entity* uiRoot = world.CreateEntity("SoundsUI", root);
    std::vector<AudioManager::SoundFX> soundsFx;
    // The second bound ignores surplus manifest entries, which have no enumerator to play them.
    for (std::size_t i = 0; i < fx.size() && i < AudioManager::SoundFX::kCount; ++i) {
        AudioManager::SoundFX entry;
        entry.SoundType = static_cast<AudioManager::SoundFX::Sound>(i);
        engine::Entity* holder = world.CreateEntity(fx[i].label, fxRoot);
        // Variants become children of the holder named 0, 1, 2 in library order.
        int variant = 0;
        for (auto& clip : ClipsFor(*audio, fx[i])) {
            entry.AudioSources.push_back(
                AddSource(world, holder, std::to_string(variant++), std::move(clip), fx[i]));
        }
        // Added even when no clip was found, so later sounds keep their index. PlaySound then
        // finds an empty source list and logs it.
        soundsFx.push_back(std::move(entry));
    }
    std::vector<AudioManager::SoundUI> soundsUi;
    for (std::size_t i = 0; i < ui.size() && i < AudioManager::SoundUI::kCount; ++i) {
        AudioManager::SoundUI entry;
        entry.SoundType = static_cast<AudioManager::SoundUI::Sound>(i);
        auto clips = ClipsFor(*audio, ui[i]);
        // An interface sound has a single source, so only the first clip is used. Without one the
        // source stays null, which SourceFor reports when the sound is asked for.
        if (!clips.empty()) {
            entry.AudioSource = AddSource(world, uiRoot, ui[i].label, clips.front(), ui[i]);
        }
        soundsUi.push_back(std::move(entry));
    }

    // The lists can be assigned after the component is added because the manager's Awake does not
    // read them.
    auto* manager = root->AddComponent<AudioManager>();
    manager->SoundsFX = std::move(soundsFx);
    manager->SoundsUI = std::move(soundsUi);
    result.manager = manager;
    return result;
}
