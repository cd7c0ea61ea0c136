/*
 * Forwards the listener's static pause and volume calls to the AudioSystem of whichever World is
 * current at the call; the component keeps no state and reflects no fields.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/Reflect.h"

namespace engine {

bool AudioListener::pause() { return World::Current().GetSystem<AudioSystem>().paused(); }
void AudioListener::SetPause(bool paused) { World::Current().GetSystem<AudioSystem>().SetPaused(paused); }
float AudioListener::volume() { return World::Current().GetSystem<AudioSystem>().volume(); }
void AudioListener::SetVolume(float volume) { World::Current().GetSystem<AudioSystem>().SetVolume(volume); }

SNEAK_REFLECT(AudioListener, [](auto&) {});

}  // namespace engine
