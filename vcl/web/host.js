// SPDX-License-Identifier: GPL-3.0-or-later
// The pages around the program's: objects they hold, found by name and
// called with text, and the page's leaving. The objects belong to other
// pages, which may be gone, of another origin, or not what they seem:
// nothing they do may stop the program.

var LibraryTalvexHost = {
  $TalvexHost: {
    objects: [null], // by id; 0 is none
    // Windows above a page are rarely more than a few deep; a frame of
    // another origin in the chain is looked past, not into.
    deepest: 10,

    // The object held by this window or one of its parents, nearest first.
    inChain: function(start, name) {
      var win = start;
      for (var depth = 0; win && depth <= TalvexHost.deepest; ++depth) {
        try {
          var object = win[name];
          if (object && typeof object === 'object') return object;
        } catch (error) {
          // another origin's window
        }
        var parent = null;
        try {
          parent = win.parent;
        } catch (error) {
          // gone
        }
        if (!parent || parent === win) break;
        win = parent;
      }
      return null;
    },

    // The frames the page is shown in, then the window that opened their
    // top and that one's frames.
    find: function(name) {
      var object = TalvexHost.inChain(window, name);
      if (object) return object;
      var opener = null;
      try {
        opener = window.top.opener;
      } catch (error) {
        // another origin's
      }
      return opener ? TalvexHost.inChain(opener, name) : null;
    },
  },

  talvex_host_find__deps: ['$TalvexHost'],
  talvex_host_find: function(name) {
    var object = TalvexHost.find(UTF8ToString(name));
    if (!object) return 0;
    TalvexHost.objects.push(object);
    return TalvexHost.objects.length - 1;
  },

  // The arguments one after the other, each ended by its NUL; the answer
  // as UTF-8 on the heap, or 0 when the call failed.
  talvex_host_call__deps: ['$TalvexHost'],
  talvex_host_call: function(id, method, args, count) {
    var answer;
    try {
      var object = TalvexHost.objects[id];
      var name = UTF8ToString(method);
      if (typeof object[name] !== 'function') return 0;
      var values = [];
      for (var i = 0; i < count; ++i) {
        values.push(UTF8ToString(args));
        while (HEAPU8[args++]);
      }
      answer = String(object[name].apply(object, values));
    } catch (error) {
      return 0;
    }
    var size = lengthBytesUTF8(answer) + 1;
    var buffer = _malloc(size);
    stringToUTF8(answer, buffer, size);
    return buffer;
  },

  talvex_host_watch_hiding: function() {
    addEventListener('pagehide', function(event) { _talvex_program_hidden(event.persisted ? 0 : 1); });
  },

  // After the next frame is drawn; a hidden page draws none, so a timer
  // stands in for it there.
  talvex_host_after_paint: function() {
    var done = false;
    var run = function() {
      if (done) return;
      done = true;
      _talvex_program_painted();
    };
    requestAnimationFrame(function() { setTimeout(run, 0); });
    setTimeout(run, 200);
  },
};

mergeInto(LibraryManager.library, LibraryTalvexHost);
