// The runtime helpers SDL's audio uses (resuming the audio context, calling its callback).
mergeInto(LibraryManager.library, {
  hexpop_runtime_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  hexpop_runtime_helpers: function () {},
});
