// SPDX-License-Identifier: GPL-3.0-or-later
// Where the runner cannot put a function into the page (WebDriver classic,
// WebKit's only protocol), the tests' requests wait here for it to fetch
// them, and what the tests print is kept for it: that driver has no
// console log.
if (typeof window.talvexDriver !== 'function') {
  (function() {
    var requests = [], log = [], answers = new Map(), wake = null, next = 1;
    var noted = function() { if (wake) { wake(); wake = null; } };
    ['log', 'error', 'warn'].forEach(function(kind) {
      var original = console[kind].bind(console);
      console[kind] = function() {
        log.push(Array.prototype.join.call(arguments, ' '));
        noted();
        original.apply(null, arguments);
      };
    });
    addEventListener('error', function(event) {
      log.push('page error: ' + event.message);
      requests.push({id: 0, json: JSON.stringify({op: 'end', passed: false})});
      noted();
    });
    window.talvexDriver = function(json) {
      var id = next++;
      requests.push({id: id, json: json});
      noted();
      return new Promise(function(resolve) { answers.set(id, resolve); });
    };
    window.talvexOutside = {
      // The next request and what was printed before it; empty-handed
      // after a while, so that the runner's script never times out.
      take: function() {
        var hand = function() {
          var taken = {log: log.splice(0), request: requests.shift() || null};
          return taken;
        };
        if (requests.length || log.length) return Promise.resolve(hand());
        return new Promise(function(resolve) {
          var timer = setTimeout(function() { wake = null; resolve(hand()); }, 2000);
          wake = function() { clearTimeout(timer); setTimeout(function() { resolve(hand()); }, 0); };
        });
      },
      answer: function(id, value) {
        var resolve = answers.get(id);
        answers.delete(id);
        if (resolve) resolve(value);
      },
    };
  })();
}
