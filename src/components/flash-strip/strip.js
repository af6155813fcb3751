"use strict";
// The page side of the banner strip: one Ruffle player, in a page whose view is hidden. The page
// ticks the player itself and hands each changed part of the player's canvas to the strip, which
// paints it into the window. The engine then composites no frames at all, and those frames were
// most of what a playing banner cost.
(() => {
    const report = (message) => console.info("zandrel-strip:" + message);

    // Everything this page takes over of the engine's built-ins for Ruffle's sake, and all it
    // reads of what Ruffle keeps inside its player element, is in this block, down to its end
    // below. It was written against Ruffle 0.6.0 (npm @ruffle-rs/ruffle, as package.json pins
    // it), and none of it is Ruffle's documented interface. After an upgrade, check that Ruffle
    // still:
    // - polls navigator.getGamepads() at every tick of its player;
    // - makes an AudioContext for a movie's sound, and plays without sound when it cannot;
    // - fetches its code and the movie with window.fetch();
    // - pauses its player on the document's visibilitychange event;
    // - draws with its canvas renderer on a "2d" context of a canvas of its own;
    // - ticks its player from window.requestAnimationFrame(), and stops with
    //   cancelAnimationFrame();
    // - keeps, in the player element's shadow root, one canvas (the one the movie is drawn on,
    //   its style carrying the movie's pointer shape), and shows "#panic" or "#message-overlay"
    //   there when the movie cannot play;
    // - names its player element "ruffle-player" (strip.html sizes it by that name);
    // - runs at most five frames in one animation frame (kRufflesMostFramesAtOnce below).

    // No banner is played with a gamepad, and the engine polls the devices on a thread of its
    // own from the first time a page asks for them, for as long as the page lives.
    Object.defineProperty(Navigator.prototype, "getGamepads", { value: () => [] });

    // A movie that cannot make a sound gets no audio output: Ruffle then plays it without one.
    // An open output costs a process and a few per cent of a core, even in silence.
    let movieMaySound = true;
    if (window.AudioContext) {
        window.AudioContext = new Proxy(window.AudioContext, {
            construct(target, args, newTarget) {
                if (!movieMaySound)
                    throw new DOMException("The movie makes no sound", "NotSupportedError");
                return Reflect.construct(target, args, newTarget);
            },
        });
    }

    // This engine's fetch() (Qt WebEngine 6.4) refuses custom schemes, and Ruffle fetches its
    // code and the movie from the page's own; XMLHttpRequest reaches them, so fetches there go
    // through it.
    const nativeFetch = window.fetch.bind(window);
    window.fetch = (resource, options) => {
        const address = new URL(resource instanceof Request ? resource.url : String(resource),
            document.baseURI);
        if (address.protocol !== location.protocol)
            return nativeFetch(resource, options);
        return new Promise((resolve, reject) => {
            const request = new XMLHttpRequest();
            request.open("GET", address.href);
            request.responseType = "arraybuffer";
            request.onload = () => {
                const response = new Response(request.response, {
                    status: request.status || 200,
                    headers: { "Content-Type": request.getResponseHeader("Content-Type") ?? "" },
                });
                Object.defineProperty(response, "url", { value: address.href });
                resolve(response);
            };
            request.onerror = () => reject(new TypeError("Failed to fetch " + address.href));
            request.send();
        });
    };

    // Ruffle pauses a player whose page is hidden, and this page always is: the strip says
    // itself when the player rests (rest() and wake() below).
    document.addEventListener("visibilitychange", (event) => event.stopImmediatePropagation(),
        true);

    // The player's canvas is read back at every frame: kept in memory, not on the GPU.
    const nativeGetContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function getContext(type, options) {
        if (type === "2d")
            return nativeGetContext.call(this, type, { ...options, willReadFrequently: true });
        return nativeGetContext.call(this, type, options);
    };

    // A page that is not shown gets no animation frames: the player's are run by the page's own
    // clock (runAnimationFrame below).
    let frameCallbacks = new Map();
    let lastCallbackId = 0;
    window.requestAnimationFrame = (callback) => {
        frameCallbacks.set(++lastCallbackId, callback);
        return lastCallbackId;
    };
    window.cancelAnimationFrame = (id) => frameCallbacks.delete(id);

    // What the page reads of Ruffle's own page, inside a player element.
    const insidePlayer = {
        // The canvas the movie is drawn on, once there is one.
        canvas: (made) => made.shadowRoot?.querySelector("canvas"),
        // Ruffle's panic screen, or a message of its in place of the movie: the movie will not
        // play.
        showsFailure: (made) => made.shadowRoot.querySelector("#panic, #message-overlay") !== null,
        // The movie's pointer shape: Ruffle sets it on its canvas.
        cursor(made) {
            const canvas = insidePlayer.canvas(made);
            return canvas ? getComputedStyle(canvas).cursor : "auto";
        },
        // Calls `changed` whenever elements come or go inside the player.
        watchElements(made, changed) {
            new MutationObserver(changed).observe(made.shadowRoot,
                { childList: true, subtree: true });
        },
        // Calls `changed` whenever the style of an element inside the player changes.
        watchStyles(made, changed) {
            new MutationObserver(changed).observe(made.shadowRoot,
                { attributes: true, attributeFilter: ["style"], subtree: true });
        },
    };
    // The end of the block that leans on Ruffle's insides.

    let player = null;
    let playerShown = false; // the movie has started: its canvas is what the strip shows
    let loadId = "";
    let awake = false; // the strip is on screen
    let wantsPlay = false;
    let pausedForRest = false;
    let shownPixels = null; // the canvas as last sent: { width, height, words }
    let unchangedFrames = 0; // frames in a row whose pixels were those already sent
    let shownCursor = "auto";

    // A page that is not shown gets no animation frames, and its timers fire once a second at
    // most; a dedicated worker's timers keep their time. The worker ticks once for each frame of
    // the movie (a display's 60 a second until the movie says its rate), and each tick runs the
    // frames due since the last one, then looks at the player's canvas. The player is given its
    // frames as animation frames of the time of so many of its frames and a hair more: it then
    // runs exactly those, however the ticks wander. It runs at most five in one animation frame
    // (fewer while its frames take long), and drops the rest; and the time it keeps over from
    // earlier ones (the hairs, and what it adds to keep a movie's sound in step) can make it run
    // one more than it was given. So it is given at most four at once: more due (a tick came
    // late) go in several, up to a second's worth.
    //
    // A movie whose pixels have not changed for a second is ticked four times a second: it plays
    // on at its rate, and costs a fraction. The first change, or the pointer on the strip, brings
    // back a tick a frame.
    const kDisplayFrameMs = 1000 / 60;
    const kQuietTickMs = 250;
    const kQuietAfterMs = 1000;
    const kRufflesMostFramesAtOnce = 5;
    const kMostFramesAtOnce = kRufflesMostFramesAtOnce - 1;
    const kMostCatchUpMs = 1000;
    const kLeadMs = 1e-4;
    const kSlack = 1e-6; // of a frame, for the rounding of the times
    let frameMs = kDisplayFrameMs;
    let tickMs = 0; // the clock's interval; 0 while it is stopped
    let playerTime = 0;
    // Told an interval in milliseconds (0 stops it), the worker posts at each tick how many
    // intervals have passed since the last tick it posted, and when.
    const clockSource = `
        let timer = 0;
        let interval = 0;
        let origin = 0;
        let posted = 0;
        onmessage = ({ data }) => {
            clearInterval(timer);
            timer = 0;
            interval = data;
            origin = performance.now();
            posted = 0;
            if (interval > 0)
                timer = setInterval(tick, interval);
        };
        function tick() {
            const now = performance.now();
            const due = Math.floor((now - origin) / interval + 0.5) - posted;
            if (due < 1)
                return;
            posted += due;
            postMessage({ interval, intervals: due, at: performance.timeOrigin + now });
        }`;
    const clock = new Worker(URL.createObjectURL(new Blob([clockSource],
        { type: "text/javascript" })));
    let owedFrames = 0; // the player's frames due and not yet run
    clock.onmessage = ({ data: { interval, intervals, at } }) => {
        if (interval !== tickMs)
            return; // sent before the clock was set anew
        owedFrames = Math.min(owedFrames + (intervals * interval) / frameMs,
            kMostCatchUpMs / frameMs);
        // A tick that waited longer than a frame for the page is folded into the next one, so
        // that a page that fell behind does not draw every tick it missed.
        if (performance.timeOrigin + performance.now() - at > frameMs)
            return;
        while (owedFrames >= 1 - kSlack) {
            const frames = Math.min(kMostFramesAtOnce, Math.floor(owedFrames + kSlack));
            owedFrames -= frames;
            playerTime += frames * frameMs + kLeadMs;
            runAnimationFrame(playerTime);
        }
        sendChangedPixels();
        setClock();
    };
    function runAnimationFrame(time) {
        const due = frameCallbacks;
        frameCallbacks = new Map();
        for (const callback of due.values()) {
            try {
                callback(time);
            } catch (error) {
                // As an animation frame's error would: reported, and the other callbacks run.
                queueMicrotask(() => { throw error; });
            }
        }
    }
    // Ticks while there is a player to tick and the strip is on screen; a tick a frame unless
    // the movie is quiet.
    function setClock() {
        const running = awake && player !== null;
        const quiet = unchangedFrames * frameMs >= kQuietAfterMs;
        const interval = !running ? 0 : quiet ? Math.max(frameMs, kQuietTickMs) : frameMs;
        if (interval === tickMs)
            return;
        if (!running)
            owedFrames = 0;
        tickMs = interval;
        clock.postMessage(interval);
    }
    // The movie answers the pointer at once.
    for (const type of ["pointermove", "pointerdown"]) {
        document.addEventListener(type, () => {
            unchangedFrames = 0;
            setClock();
        }, true);
    }

    // The rectangle of pixels that differ, or null when none do.
    function changedArea(before, after, width, height) {
        let top = -1;
        let bottom = 0;
        let left = width;
        let right = 0;
        for (let y = 0; y < height; ++y) {
            const row = y * width;
            let first = -1;
            let last = -1;
            for (let x = 0; x < width; ++x) {
                if (before[row + x] !== after[row + x]) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
            }
            if (first >= 0) {
                if (top < 0)
                    top = y;
                bottom = y + 1;
                left = Math.min(left, first);
                right = Math.max(right, last + 1);
            }
        }
        return top < 0 ? null : { left, top, right, bottom };
    }

    function base64Of(bytes) {
        let text = "";
        for (let start = 0; start < bytes.length; start += 0x8000)
            text += String.fromCharCode.apply(null, bytes.subarray(start, start + 0x8000));
        return btoa(text);
    }

    // Sends the part of the player's canvas that changed since it was last sent: as
    // "frame <load> <canvas width> <height> <left> <top> <width> <height> <RGBA in base64>",
    // colours not premultiplied, rows top down.
    function sendChangedPixels() {
        if (!player || !playerShown)
            return;
        const canvas = insidePlayer.canvas(player);
        if (!canvas || canvas.width === 0 || canvas.height === 0)
            return;
        const { width, height } = canvas;
        const data = canvas.getContext("2d").getImageData(0, 0, width, height).data;
        const words = new Uint32Array(data.buffer);
        const sameSize = shownPixels?.width === width && shownPixels?.height === height;
        const area = sameSize ? changedArea(shownPixels.words, words, width, height)
                              : { left: 0, top: 0, right: width, bottom: height };
        shownPixels = { width, height, words };
        if (!area) {
            ++unchangedFrames;
            return;
        }
        unchangedFrames = 0;
        const rowBytes = (area.right - area.left) * 4;
        const bytes = new Uint8Array(rowBytes * (area.bottom - area.top));
        for (let y = area.top; y < area.bottom; ++y) {
            const start = (y * width + area.left) * 4;
            bytes.set(data.subarray(start, start + rowBytes), (y - area.top) * rowBytes);
        }
        report(["frame", loadId, width, height, area.left, area.top, area.right - area.left,
            area.bottom - area.top, base64Of(bytes)].join(" "));
        // The engine keeps a page's last thousand console messages for its developer tools:
        // as many frames, megabytes of them.
        console.clear();
    }

    // Plays the player while the strip is on screen, and pauses it (its sound too) while not.
    function settlePlayer() {
        if (!player || !playerShown)
            return;
        const ruffle = player.ruffle();
        if (!awake) {
            if (ruffle.isPlaying) {
                ruffle.pause();
                pausedForRest = true;
            }
        } else if (pausedForRest || (wantsPlay && !ruffle.isPlaying)) {
            pausedForRest = false;
            ruffle.resume();
        }
    }

    // Removing the player ends it: a failed movie leaves nothing running.
    function fail(failed) {
        if (failed !== player)
            return;
        window.strip.clear();
        report("failed");
    }

    function newPlayer() {
        const made = window.RufflePlayer.newest().createPlayer();
        made.addEventListener("loadedmetadata", () => {
            if (made !== player)
                return;
            playerShown = true;
            // Flash movies play at 1 to 120 frames a second.
            const rate = made.ruffle().metadata?.frameRate;
            frameMs = rate >= 1 && rate <= 120 ? 1000 / rate : kDisplayFrameMs;
            setClock();
            settlePlayer();
            report("playing");
        });
        insidePlayer.watchElements(made, () => {
            if (insidePlayer.showsFailure(made))
                fail(made);
        });
        // The movie's pointer shape (a hand over a link), for the strip to show.
        insidePlayer.watchStyles(made, () => {
            const cursor = insidePlayer.cursor(made);
            if (made === player && cursor !== shownCursor) {
                shownCursor = cursor;
                report("cursor " + cursor);
            }
        });
        return made;
    }

    window.strip = {
        // Replaces the shown movie by the one at `url`; relative addresses in it resolve
        // against `base`. `maySound`: whether the movie can make a sound at all. `id` names
        // this load in the frames sent for it.
        load(url, base, maySound, id) {
            if (typeof window.RufflePlayer.newest !== "function") {
                report("failed");
                return;
            }
            window.strip.clear();
            movieMaySound = maySound !== false;
            loadId = String(id);
            player = newPlayer();
            document.body.appendChild(player);
            report("loading");
            const loading = player;
            player.ruffle().load({ url, base }).catch(() => fail(loading));
            setClock();
        },
        // Empties the strip.
        clear() {
            player?.remove();
            player = null;
            playerShown = false;
            shownPixels = null;
            unchangedFrames = 0;
            if (shownCursor !== "auto") {
                shownCursor = "auto";
                report("cursor auto");
            }
            wantsPlay = false;
            pausedForRest = false;
            frameMs = kDisplayFrameMs;
            setClock();
        },
        play() {
            wantsPlay = true;
            settlePlayer();
        },
        // The strip is on screen: the player plays and its frames are sent.
        wake() {
            awake = true;
            settlePlayer();
            setClock();
        },
        // The strip is not on screen: nothing runs.
        rest() {
            awake = false;
            setClock();
            settlePlayer();
        },
    };

    window.addEventListener("load", () => report("ready"));
})();
