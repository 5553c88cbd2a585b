// SPDX-License-Identifier: GPL-3.0-or-later
// The window tests' side in the page (WebDriver.cpp): requests to the test
// runner outside, and what the driver reads of the page's elements.

var LibraryTalvexDriver = {
  // Asks the runner for one input and waits until the page has handled it:
  // the answer, if any, as UTF-8 for the caller to free.
  talvex_driver_request__deps: ['$Asyncify'],
  talvex_driver_request: function(json) {
    return Asyncify.handleAsync(async () => {
      const answer = await talvexDriver(UTF8ToString(json));
      if (typeof answer !== 'string')
        return 0;
      const size = lengthBytesUTF8(answer) + 1;
      const buffer = _malloc(size);
      stringToUTF8(answer, buffer, size);
      return buffer;
    });
  },

  // One turn of the browser's event loop, for what the input queued.
  talvex_driver_settle__deps: ['$Asyncify'],
  talvex_driver_settle: function() {
    return Asyncify.handleAsync(() => new Promise((done) => setTimeout(done, 0)));
  },

  talvex_driver_query__deps: ['$TalvexDom'],
  talvex_driver_query: function(id, what) {
    const element = TalvexDom.elements[id];
    let answer = '';
    switch (UTF8ToString(what)) {
    case 'text':
        answer = element.tagName === 'INPUT' ? element.value
               : element.talvexForm ? element.talvexForm.caption.textContent : element.textContent;
        break;
    case 'selected':
        answer = element.value.slice(element.selectionStart, element.selectionEnd);
        break;
    case 'caret':
        answer = String(element.selectionDirection === 'backward' ? element.selectionStart : element.selectionEnd);
        break;
    case 'visible': {
        const stage = element.closest('.stage');
        answer = !stage.hidden && (element.talvexForm || !element.hidden) ? '1' : '';
        break;
    }
    case 'enabled':
        answer = element.disabled ? '' : '1';
        break;
    case 'active':
        answer = document.activeElement === element ? '1' : '';
        break;
    case 'bounds':
        // Where it stands, or, hidden, where it would.
        answer = element.offsetParent
            ? [element.offsetLeft, element.offsetTop, element.offsetWidth, element.offsetHeight].join(' ')
            : ['left', 'top', 'width', 'height'].map((side) => parseInt(element.style[side]) || 0).join(' ');
        break;
    case 'selection':
        answer = element.selectionStart + ' ' + element.selectionEnd;
        break;
    case 'origin': {
        // The client area's top left in the viewport, and how many of the
        // viewport's pixels a designed one takes.
        const r = element.getBoundingClientRect();
        answer = [r.left, r.top, element.offsetWidth ? r.width / element.offsetWidth : 1].join(' ');
        break;
    }
    case 'centre': {
        const r = element.getBoundingClientRect();
        answer = JSON.stringify({ x: r.left + r.width / 2, y: r.top + r.height / 2 });
        break;
    }
    case 'font': {
        const style = getComputedStyle(element);
        const family = style.fontFamily.split(',')[0].trim().replace(/^"|"$/g, '');
        const size = parseFloat(style.fontSize);
        // The face counts only if the page carries it: an empty label has
        // not needed its font yet.
        const carried = [...document.fonts].some((face) => face.family.replace(/"/g, '') === family &&
                                                           face.style === style.fontStyle && face.status !== 'error');
        // The font's ink, as a disabled control keeps it for when it is enabled.
        const rgb = (element.style.color || style.color).match(/\d+/g).map(Number);
        answer = [carried ? family : '', size, style.fontStyle === 'italic' ? 1 : 0,
                  Number(style.fontWeight) >= 600 ? 1 : 0, rgb[0] | rgb[1] << 8 | rgb[2] << 16].join('\t');
        break;
    }
    case 'closebox':
        answer = element.talvexForm.frame.querySelector('.caption button') ? '1' : '';
        break;
    case 'press':
        element.click();
        break;
    case 'focus':
        if (document.activeElement !== element) element.focus();
        break;
    case 'place': {
        // Where it stands on the form's client area as drawn, in designed
        // pixels: in the one column too, whatever element lays it out.
        if (!element.offsetParent) {
            answer = ['left', 'top', 'width', 'height'].map((side) => parseInt(element.style[side]) || 0).join(' ');
            break;
        }
        const form = TalvexDom.elements.find((e) => e && e.talvexForm && e.contains(element));
        const origin = form.getBoundingClientRect();
        const scale = form.offsetWidth ? origin.width / form.offsetWidth : 1;
        const r = element.getBoundingClientRect();
        answer = [(r.left - origin.left) / scale, (r.top - origin.top) / scale, r.width / scale, r.height / scale]
            .map(Math.round).join(' ');
        break;
    }
    case 'boxbounds': {
        // The box over the form's client area, in its designed pixels.
        const box = TalvexDom.openBox;
        if (box) {
            const client = element.getBoundingClientRect();
            const scale = element.offsetWidth ? client.width / element.offsetWidth : 1;
            const r = box.getBoundingClientRect();
            answer = [(r.left - client.left) / scale, (r.top - client.top) / scale, r.width / scale, r.height / scale]
                .map(Math.round).join(' ');
        }
        break;
    }
    case 'box': {
        const box = TalvexDom.openBox;
        if (box) {
            const ok = box.querySelector('.buttons button').getBoundingClientRect();
            answer = JSON.stringify({
                title: box.querySelector('.caption').textContent,
                text: box.querySelector('p').textContent,
                error: box.classList.contains('error'),
                buttons: [...box.querySelectorAll('.buttons button')].map((b) => b.textContent).join('\n'),
                ok: { x: ok.left + ok.width / 2, y: ok.top + ok.height / 2 },
            });
        }
        break;
    }
    }
    const size = lengthBytesUTF8(answer) + 1;
    const buffer = _malloc(size);
    stringToUTF8(answer, buffer, size);
    return buffer;
},

  talvex_driver_select__deps: ['$TalvexDom'],
  talvex_driver_select: function(id, start, end) {
    TalvexDom.elements[id].setSelectionRange(start, end, 'forward');
  },
};

mergeInto(LibraryManager.library, LibraryTalvexDriver);
