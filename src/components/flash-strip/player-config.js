"use strict";
// How Ruffle plays the banner: read by ruffle.js when it starts, so this script runs before it.
// The demo site's reference page plays its banner with these same settings.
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
        // Drawn with the 2D canvas on every machine: its pixels can be read back cheaply, and
        // a 280 x 20 strip gains nothing from the GPU.
        preferredRenderer: "canvas",
        // The page that plays the banner is never on screen: the strip says when to rest.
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
