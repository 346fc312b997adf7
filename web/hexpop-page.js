// The page around the game: the URL's options, the saved progress in the browser's storage, sound
// after the first touch or key, F11, and the hooks a test reads.
"use strict";
(function () {
  const canvas = document.getElementById("canvas");
  const status = document.getElementById("status");
  const notice = document.getElementById("notice");
  const profile = "/profile";

  function showNotice(text) {
    notice.textContent = text;
    notice.style.display = "block";
    clearTimeout(showNotice.timer);
    showNotice.timer = setTimeout(() => { notice.style.display = "none"; }, 12000);
  }

  // The command line's options, from the address: ?level=9&autoplay, ?no-ads, ?seed=3, ?scene=map.
  // Only well-formed values are passed on; anything else is said and left out.
  function argumentsFromUrl() {
    const args = ["--data", "/data"];
    const q = new URLSearchParams(location.search);
    const number = (name, max) => {
      const v = q.get(name);
      if (v === null) return;
      if (/^[0-9]{1,20}$/.test(v) && (max === undefined || Number(v) <= max) && (name !== "level" || Number(v) >= 1))
        args.push("--" + name, v);
      else
        console.warn("hexpop: ignored ?" + name + "=" + v);
    };
    number("level", 9999);
    number("seed");
    for (const flag of ["autoplay", "no-ads", "dev"]) if (q.has(flag)) args.push("--" + flag);
    const scene = q.get("scene");
    if (scene !== null) {
      if (["start", "map", "game"].includes(scene)) args.push("--scene", scene);
      else console.warn("hexpop: ignored ?scene=" + scene);
    }
    return args;
  }

  // Saving: the preference store lives in /profile, kept in IndexedDB. After each save the game asks
  // for a flush; flushes never overlap, and one asked for during another runs right after it.
  let storageOk = false, flushing = false, flushAgain = false;
  function flush() {
    if (!storageOk) return;
    if (flushing) { flushAgain = true; return; }
    flushing = window.hexpopFlushBusy = true;
    FS.syncfs(false, (err) => {
      flushing = false;
      window.hexpopFlushes = (window.hexpopFlushes || 0) + 1;
      if (err) {
        console.error("hexpop: the browser did not keep the save:", err);
        showNotice("This browser did not keep the last save (its storage is full or blocked). The game goes on; " +
                   "progress may be lost when the page closes.");
      }
      if (flushAgain) { flushAgain = false; flush(); } else window.hexpopFlushBusy = false;
    });
  }

  function mountProfile() {
    let refused = null;
    try {
      FS.mkdir(profile);
      FS.mount(IDBFS, {}, profile);
    } catch (e) {
      refused = e;
    }
    if (refused || typeof indexedDB === "undefined") return refuse(refused || "no IndexedDB");
    addRunDependency("profile");
    FS.syncfs(true, (err) => {
      if (err) refuse(err);
      else storageOk = true;
      removeRunDependency("profile");
    });
  }

  // A browser that keeps nothing (private mode, storage blocked): the game is pointed at a profile it
  // cannot use, says so as it does anywhere else, and plays with its progress in memory.
  function refuse(why) {
    console.warn("hexpop: the browser's storage is not available:", why);
    try { FS.unmount(profile); } catch (e) { /* not mounted */ }
    const blocked = "/storage-refused";
    FS.writeFile(blocked, "");
    const at = Module.arguments.indexOf("--profile");
    Module.arguments[at + 1] = blocked + "/hexpop";
  }

  // Sound may start only after the player's first gesture; a hidden tab is silent.
  let gestured = false;
  function audioContext() {
    return (typeof SDL2 !== "undefined" && SDL2.audioContext) || (Module.SDL2 && Module.SDL2.audioContext) || null;
  }
  function unlockAudio() {
    gestured = true;
    const ctx = audioContext();
    if (ctx && ctx.state === "suspended" && !document.hidden) ctx.resume();
  }
  for (const type of ["pointerdown", "keydown", "touchend"])
    window.addEventListener(type, unlockAudio, { capture: true, passive: true });
  document.addEventListener("visibilitychange", () => {
    const ctx = audioContext();
    if (!ctx) return;
    if (document.hidden) ctx.suspend();
    else if (gestured) ctx.resume();
  });

  // F11 is the page's fullscreen, as in any web page (the game itself never sees it).
  window.addEventListener("keydown", (e) => {
    if (e.key !== "F11") return;
    e.preventDefault();
    e.stopImmediatePropagation();
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(() => {});
  }, { capture: true });
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());

  const printErr = (text) => {
    console.error(text);
    if (text.includes("/storage-refused"))
      showNotice("This browser keeps nothing for this page (a private window, or its storage is blocked or full). " +
                 "The game goes on without saving: this run's progress is kept in memory only.");
    else if (text.startsWith("hexpop: "))
      showNotice(text.slice(8));
  };

  window.Module = {
    canvas: canvas,
    arguments: argumentsFromUrl().concat(["--profile", profile]),
    preRun: [mountProfile],
    print: (text) => console.log(text),
    printErr: printErr,
    setStatus: (text) => { if (text) status.textContent = text.replace(/\(([0-9]+)\/([0-9]+)\)/, (m, a, b) =>
                             "(" + Math.round(100 * a / b) + " %)"); },
    hexpopFlush: flush,
    hexpopStarted: () => {
      status.style.display = "none";
      canvas.focus();
      // The first frame the game has drawn: the next animation frame after its loop starts.
      requestAnimationFrame(() => requestAnimationFrame(() => {
        window.hexpopFirstFrame = performance.now();
      }));
      window.hexpopReady = true;
    },
    onAbort: (what) => { status.style.display = "flex"; status.textContent = "Hexpop stopped: " + what; },
  };

  // The test's and the benchmark's hook: the same JSON as the script command `dump`.
  window.hexpopDump = () => JSON.parse(Module.UTF8ToString(Module._hexpop_dump()));
  // The benchmark's hook: the game frames' times since the last call.
  window.hexpopFrameTimes = () => JSON.parse(Module.UTF8ToString(Module._hexpop_frame_times()));
  // The loop's own state (animation frames reached, game frames, paused), for a test's report.
  window.hexpopLoopState = () => JSON.parse(Module.UTF8ToString(Module._hexpop_loop_state()));
  // Where a thing is on the page, in CSS pixels: "level:N", "world:X,Y" or a button's name; null if
  // it is not there.
  window.hexpopLocate = (what) => {
    const at = JSON.parse(Module.UTF8ToString(Module.ccall("hexpop_locate", "number", ["string"], [what])));
    if (!at) return null;
    const box = canvas.getBoundingClientRect();
    return { x: box.left + at.x * box.width / canvas.width, y: box.top + at.y * box.height / canvas.height };
  };
})();
