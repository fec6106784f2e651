// SDL sizes its high-DPI canvas by the device's pixel ratio; here that ratio stops at
// Module.pixelRatioCap (2, or 1 at the player's low quality; src/app/web_main.cpp sets it), so a
// phone at ratio 3 fills about half the pixels a frame, and the browser scales the canvas up.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function() {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    return Math.min(ratio, Module['pixelRatioCap'] || 2);
  },
});
