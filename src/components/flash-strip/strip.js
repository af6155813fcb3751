"use strict";
// The page side of the banner strip: one Ruffle player filling the page. It is visible only
// while it shows a movie; Ruffle's own messages (a failed load, a crash) never show.
(() => {
    // Read by ruffle.js when it starts, so it is set before that script runs.
    window.RufflePlayer = {
        config: {
            wmode: "transparent",
            quality: "high",
            scale: "showAll",
            letterbox: "off",
            autoplay: "on",
            allowFullscreen: false,
            allowNetworking: "all",
            allowScriptAccess: false,
            openUrlMode: "allow",
            upgradeToHttps: false,
            // Hidden with its window, the banner rests instead of ticking on.
            backgroundExecutionMode: "none",
            // A 20-pixel strip has no room for Ruffle's menus, splash or overlays.
            contextMenu: "off",
            splashScreen: false,
            unmuteOverlay: "hidden",
            warnOnUnsupportedContent: false,
            showSwfDownload: false,
            polyfills: false,
            favorFlash: false,
            logLevel: "error",
        },
    };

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

    const report = (state) => console.info("zandrel-strip:" + state);
    let player = null;
    let wantsPlay = false;

    // Removing the player ends it: a failed movie leaves nothing running.
    function fail(failed) {
        if (failed !== player)
            return;
        window.strip.clear();
        report("failed");
    }

    function newPlayer() {
        const made = window.RufflePlayer.newest().createPlayer();
        made.style.visibility = "hidden";
        made.addEventListener("loadedmetadata", () => {
            if (made !== player)
                return;
            made.style.visibility = "visible";
            if (wantsPlay && !made.ruffle().isPlaying)
                made.ruffle().resume();
            report("playing");
        });
        new MutationObserver(() => {
            if (made.shadowRoot.querySelector("#panic, #message-overlay"))
                fail(made);
        }).observe(made.shadowRoot, { childList: true, subtree: true });
        return made;
    }

    window.strip = {
        // Replaces the shown movie by the one at `url`; relative addresses in it resolve
        // against `base`. `maySound`: whether the movie can make a sound at all.
        load(url, base, maySound) {
            if (typeof window.RufflePlayer.newest !== "function") {
                report("failed");
                return;
            }
            window.strip.clear();
            movieMaySound = maySound !== false;
            player = newPlayer();
            document.body.appendChild(player);
            report("loading");
            const loading = player;
            player.ruffle().load({ url, base }).catch(() => fail(loading));
        },
        // Empties the strip.
        clear() {
            player?.remove();
            player = null;
            wantsPlay = false;
        },
        play() {
            wantsPlay = true;
            if (player && !player.ruffle().isPlaying)
                player.ruffle().resume();
        },
    };

    window.addEventListener("load", () => report("ready"));
})();
