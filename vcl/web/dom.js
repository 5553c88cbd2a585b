// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the web back end: the form as a box of the page's own
// input, button and label elements, the message boxes as <dialog>s. Texts
// cross as UTF-8; the C++ side keeps them in CP1251.

var LibraryTalvexDom = {
  $TalvexDom__postset: 'TalvexDom.start();',
  $TalvexDom: {
    elements: [null], // by id; 0 is no element
    owners: [0],
    forms: [],
    openBox: null,
    // While boxes are up: the field the focus was in before the first, and
    // its selection, which it gets back if the focus goes back there.
    selectionBehindBox: null,
    // The window as the program first shows it, drawn by the page before
    // the program runs (tools/web_prerender.mjs), by element number: the
    // program takes each element over as it makes the same control.
    drawn: {},

    start: function() {
      if (typeof document === 'undefined') return;
      document.querySelectorAll('[data-peer]').forEach(function(element) {
        TalvexDom.drawn[element.dataset.peer] = element;
      });
      addEventListener('resize', TalvexDom.refit);
      if (window.visualViewport) visualViewport.addEventListener('resize', TalvexDom.refit);
      // A press on anything but a control leaves the focus where it is, as
      // on the desktop: a label, the window's empty part, its caption, the
      // page around it.
      document.addEventListener('mousedown', function(event) {
        var target = event.target;
        if (TalvexDom.openBox || !target.closest) return;
        if (!target.closest('input:not(:disabled), button:not(:disabled), dialog')) event.preventDefault();
      });
      // A tap there likewise, and one beside a box: the browser's own
      // mousedown after a touch moves the focus whatever the page says.
      document.addEventListener('touchend', function(event) {
        var target = event.target;
        if (!target.closest) return;
        if (TalvexDom.openBox ? !TalvexDom.openBox.contains(target)
                              : !target.closest('input:not(:disabled), button:not(:disabled), dialog'))
          event.preventDefault();
        // A tap in a field with its text selected (or left selected when
        // the focus went) puts the caret where it lands, as a press does
        // (and Firefox): Chromium kept the selection for a menu of its own.
        var touch = event.changedTouches[0];
        if (target.tagName === 'INPUT' && !target.disabled && !TalvexDom.openBox &&
            target.selectionStart !== target.selectionEnd && touch && document.caretPositionFromPoint) {
          var at = document.caretPositionFromPoint(touch.clientX, touch.clientY);
          if (at && at.offsetNode === target) {
            event.preventDefault();
            if (document.activeElement !== target) target.focus();
            target.setSelectionRange(at.offset, at.offset);
          }
        }
      }, { passive: false });
      // A press behind a box leaves the focus on the box, modal yet or not.
      addEventListener('mousedown', function(event) {
        if (TalvexDom.openBox && !TalvexDom.openBox.contains(event.target)) event.preventDefault();
      }, true);
    },

    // A desktop's screen reader says a window's title as it opens: here
    // with the control the window's focus starts on, that once.
    titleWithFocus: function(form) {
      var element = document.activeElement, described = element && element.getAttribute('aria-describedby');
      if (!form.opening || !form.client.contains(element) || (described && described !== form.caption.id)) return;
      form.opening = false;
      element.setAttribute('aria-describedby', form.caption.id);
      element.addEventListener('blur', function() { element.removeAttribute('aria-describedby'); }, {once: true});
    },

    // The next element, the drawn one if it is of the kind asked for.
    make: function(tag) {
      var id = TalvexDom.elements.length, drawn = TalvexDom.drawn[id];
      delete TalvexDom.drawn[id];
      return drawn && drawn.tagName === tag.toUpperCase() ? drawn : document.createElement(tag);
    },

    add: function(element, owner) {
      TalvexDom.elements.push(element);
      TalvexDom.owners.push(owner);
      element.dataset.peer = TalvexDom.elements.length - 1;
      return TalvexDom.elements.length - 1;
    },

    // Where what a screen reader is told at once goes; out of sight.
    liveRegion: function() {
      var live = document.getElementById('announcement');
      if (!live) {
        live = document.createElement('div');
        live.id = 'announcement';
        live.className = 'announcement';
        live.setAttribute('role', 'status');
        live.setAttribute('aria-live', 'polite');
        document.body.appendChild(live);
      }
      return live;
    },

    // How long what has gone stays in the page's tree: until a screen
    // reader has surely heard where the focus went, on a busy computer too.
    goneAfter: 1000,

    // Out of sight and out of reach at once, out of the page's tree later.
    going: function(element) {
      element.classList.add('going');
      clearTimeout(element.talvexGoing);
      element.talvexGoing = setTimeout(function() { element.classList.remove('going'); }, TalvexDom.goneAfter);
    },

    behindBox: function(inert) {
      TalvexDom.forms.forEach(function(form) { form.stage.inert = inert; });
    },

    announce: function(text) {
      var live = TalvexDom.liveRegion();
      live.textContent = '';
      // A change, even to the same words, once the focus has been told.
      setTimeout(function() { live.textContent = text; }, 100);
    },

    idOf: function(element) {
      return element && element.dataset && element.dataset.peer ? +element.dataset.peer : 0;
    },

    // Once before the next frame, whatever asked for it meanwhile: a
    // resize, a window shown, a caption changed.
    refit: function() {
      if (TalvexDom.fitting) return;
      TalvexDom.fitting = requestAnimationFrame(function() {
        TalvexDom.fitting = 0;
        TalvexDom.fit();
      });
    },

    // A window stands at its designed size where the screen has room for
    // it. On a screen narrower or lower than the window (a phone either way
    // up, a touch keyboard open), or where its texts do not fit its designed
    // bounds (a browser's minimum font size), its controls stand in one
    // column instead, each at its narrow place, as wide as the screen: never
    // the designed window drawn smaller than designed.
    fit: function() {
      TalvexDom.forms.forEach(function(form) {
        // A hidden window is fitted when shown: asking for the viewport's
        // size makes the page lay itself out, here while it is still built.
        if (form.stage.hidden) return;
        // The frame's size from the client area's, without asking the page
        // for a layout it would otherwise make only once, for the frame.
        var width = form.width + 2, height = form.height + 30 + 2;
        // The layout viewport: a phone's window can be wider than its screen.
        var room = 8, view = document.documentElement;
        var narrow = view.clientWidth - room < width || view.clientHeight - room < height;
        if (!narrow) {
          TalvexDom.narrow(form, false);
          narrow = TalvexDom.textOverflows(form);
        }
        TalvexDom.narrow(form, narrow);
        form.stage.style.width = narrow ? '' : width + 'px';
        form.stage.style.height = narrow ? '' : height + 'px';
        if (narrow) TalvexDom.keepInView(form);
      });
    },

    narrow: function(form, narrow) {
      form.stage.classList.toggle('narrow', narrow);
      // The boxes' OK a fingertip too.
      document.documentElement.classList.toggle('narrow-screen', narrow);
      form.frame.style.maxWidth = narrow ? form.width + 2 + 'px' : '';
    },

    // The column's rows, and below the last field or button a gap that
    // takes what the screen has left: the labels after it stand at the
    // screen's foot, so that what a check shows there or takes away above
    // it moves nothing else.
    placeRows: function(client) {
      var foot = 0, element;
      for (element = client.firstElementChild; element; element = element.nextElementSibling) {
        if (element.tagName !== 'SPAN' && element.talvexRow >= foot) foot = element.talvexRow + 1;
      }
      for (element = client.firstElementChild; element; element = element.nextElementSibling) {
        var row = element.talvexRow;
        if (row !== undefined) element.style.setProperty('--row', row + (row < foot ? 1 : 2));
      }
      client.style.setProperty('--foot', foot);
    },

    hex: function(rgb) { return '#' + (0x1000000 + rgb).toString(16).slice(1); },

    // A colour 0xRRGGBB as WCAG weighs its light.
    luminance: function(rgb) {
      var light = 0;
      [[16, 0.2126], [8, 0.7152], [0, 0.0722]].forEach(function(channel) {
        var c = (rgb >> channel[0] & 0xFF) / 255;
        light += channel[1] * (c <= 0.04045 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4));
      });
      return light;
    },

    // Where the system asks for more contrast a text keeps its hue,
    // darkened until it stands out from the face behind it by the ratio
    // asked.
    contrasting: function(rgb, face, ratio) {
      var behind = TalvexDom.luminance(face) + 0.05;
      for (var k = 1; k > 0; k -= 0.02) {
        var darker = 0;
        for (var shift = 16; shift >= 0; shift -= 8)
          darker |= Math.round((rgb >> shift & 0xFF) * k) << shift;
        if (behind / (TalvexDom.luminance(darker) + 0.05) >= ratio) return darker;
      }
      return 0;
    },

    // A label past the client area's edge, at the designed bounds.
    textOverflows: function(form) {
      var client = form.client;
      for (var element = client.firstElementChild; element; element = element.nextElementSibling) {
        if (element.hidden || element.tagName !== 'SPAN') continue;
        if (element.offsetLeft + element.offsetWidth > client.clientWidth + 1 ||
            element.offsetTop + element.offsetHeight > client.clientHeight + 1)
          return true;
      }
      return false;
    },

    // In the column, the focused control stays in view when the screen's
    // visible part shrinks (a touch keyboard opens), and with it the first
    // button below it where both fit: a field and the button that takes it.
    keepInView: function(form) {
      var active = document.activeElement;
      if (!active || !form.client.contains(active) || !form.stage.classList.contains('narrow')) return;
      var view = window.visualViewport || {offsetTop: 0, height: innerHeight};
      var shown = active.getBoundingClientRect(), top = shown.top, bottom = shown.bottom;
      var buttons = form.client.querySelectorAll('button');
      for (var i = 0; i < buttons.length; ++i) {
        var r = buttons[i].getBoundingClientRect();
        if (!buttons[i].hidden && r.top >= shown.bottom && r.bottom - top <= view.height) {
          bottom = Math.max(bottom, r.bottom);
          break;
        }
      }
      var shift = Math.max(0, bottom - (view.offsetTop + view.height));
      shift = Math.min(shift, top - view.offsetTop);
      if (top - view.offsetTop < 0) shift = top - view.offsetTop;
      if (shift) scrollBy(0, shift);
    },

    // A key press in the layer's terms (keys::Stroke in rtl/Keys.h), with
    // the one character it brings, if any; null for keys an input method
    // or touch keyboard is composing with, whose text comes later as
    // beforeinput or compositionend.
    named: {Backspace: 1, Enter: 2, Escape: 3, Tab: 4},
    stroke: function(event) {
      if (event.isComposing || event.keyCode === 229) return null;
      var key = event.key, code = event.keyCode, point = key.codePointAt(0);
      var text = key.length === String.fromCodePoint(point).length && point >= 0x20 && point !== 0x7F ? point : 0;
      // WebKit names Shift+Tab's key by none of its names.
      var named = TalvexDom.named[key] || (code === 9 ? TalvexDom.named.Tab : 0);
      return [named, code >= 65 && code <= 90 ? code : 0, event.ctrlKey, event.altKey, event.metaKey, text];
    },

    erase: function(input) {
      var start = input.selectionStart, end = input.selectionEnd;
      if (start === end) {
        if (start === 0) return;
        var before = input.value.charCodeAt(start - 1);
        start -= before >= 0xDC00 && before <= 0xDFFF && start > 1 ? 2 : 1;
      }
      input.setRangeText('', start, end, 'end');
    },

    insert: function(input, text) {
      if (!text) return;
      var start = input.selectionStart, end = input.selectionEnd;
      var room = input.maxLength >= 0 ? input.maxLength - (input.value.length - (end - start)) : text.length;
      if (room <= 0) return;
      input.setRangeText(text.slice(0, room), start, end, 'end');
    },

    // Every key pressed in a field goes to the program's field, which
    // carries out what it types. True when the browser may go on with it.
    keyDone: {browsers: 0, dropped: -1, erasedBack: -2}, // as KeyDone in WebPeers.cpp; else the character inserted
    press: function(input, stroke) {
      var done = _talvex_edit_key.apply(null, [TalvexDom.owners[TalvexDom.idOf(input)]].concat(stroke));
      if (done === TalvexDom.keyDone.erasedBack) TalvexDom.erase(input);
      else if (done > 0) TalvexDom.insert(input, String.fromCharCode(done));
      return done === TalvexDom.keyDone.browsers;
    },

    // Text that arrives whole (a touch keyboard, an input method's commit):
    // the field inserts what of it it keeps.
    insertWhole: function(input, text) {
      if (!text) return;
      var size = lengthBytesUTF8(text) + 1;
      var buffer = _malloc(size);
      stringToUTF8(text, buffer, size);
      var kept = _talvex_edit_text(TalvexDom.owners[TalvexDom.idOf(input)], buffer);
      _free(buffer);
      if (!kept) return;
      TalvexDom.insert(input, UTF8ToString(kept));
      _free(kept);
    },

    keydown: function(form, event) {
      if (TalvexDom.openBox) return;
      var target = event.target, stroke = TalvexDom.stroke(event);
      // Tab and Shift+Tab go round the form's Tab stops and never leave it.
      if (stroke && stroke[0] === TalvexDom.named.Tab && !event.ctrlKey && !event.altKey && !event.metaKey) {
        event.preventDefault();
        _talvex_tab(TalvexDom.owners[TalvexDom.idOf(target)], event.shiftKey);
        return;
      }
      // The arrows move the focus from a button as Tab does: the form's
      // dialog keys.
      var arrow = { ArrowLeft: true, ArrowUp: true, ArrowRight: false, ArrowDown: false }[event.key];
      if (target.tagName === 'BUTTON' && arrow !== undefined && !event.ctrlKey && !event.altKey && !event.metaKey) {
        event.preventDefault();
        _talvex_tab(TalvexDom.owners[TalvexDom.idOf(target)], arrow);
        return;
      }
      // A button leaves the page where it is: Home, End and the page keys
      // scroll nothing on the desktop (Firefox lost the focus to them).
      if (target.tagName === 'BUTTON' && ['Home', 'End', 'PageUp', 'PageDown'].indexOf(event.key) >= 0) {
        event.preventDefault();
        return;
      }
      // Space presses a button as it comes up, as on the desktop, with Shift
      // or Ctrl too, never with Alt: Chromium on a phone lost one such press
      // in six to a mouse move it made up between the key's down and up.
      if (target.tagName === 'BUTTON' && event.key === ' ' && !event.metaKey) {
        event.preventDefault();
        if (!event.altKey) TalvexDom.spaceDown = target;
        return;
      }
      // Enter on a button is the program's to decide, repeats included.
      if (target.tagName === 'BUTTON' && event.key === 'Enter') {
        event.preventDefault();
        _talvex_button_enter(TalvexDom.owners[TalvexDom.idOf(target)], event.shiftKey, event.ctrlKey, event.altKey,
                             event.repeat);
        return;
      }
      if (target.tagName !== 'INPUT') return;
      if (stroke && !TalvexDom.press(target, stroke)) {
        event.preventDefault();
      } else if (stroke && (event.key === 'ArrowUp' || event.key === 'ArrowDown') && !event.ctrlKey && !event.altKey &&
                 !event.metaKey) {
        // Up and Down go to the field's ends, Shift extending the selection
        // there, in every engine: WebKit's Down collapsed a selection to
        // its start.
        event.preventDefault();
        var end = event.key === 'ArrowDown' ? target.value.length : 0;
        var anchor = !event.shiftKey ? end
                   : target.selectionDirection === 'backward' ? target.selectionEnd : target.selectionStart;
        target.setSelectionRange(Math.min(anchor, end), Math.max(anchor, end), end < anchor ? 'backward' : 'forward');
      }
    },

    keyup: function(event) {
      if (event.key !== ' ' || event.target.tagName !== 'BUTTON') return;
      event.preventDefault();
      if (TalvexDom.spaceDown !== event.target) return;
      TalvexDom.spaceDown = null;
      event.target.click();
    },

    beforeinput: function(event) {
      var input = event.target;
      switch (event.inputType) {
      case 'insertText':
      case 'insertReplacementText':
        event.preventDefault();
        TalvexDom.insertWhole(input, event.data || '');
        break;
      case 'deleteContentBackward': // a touch keyboard's backspace
        event.preventDefault();
        TalvexDom.press(input, [TalvexDom.named.Backspace, 0, false, false, false, 0]);
        break;
      case 'insertFromDrop':
        event.preventDefault();
        break;
      }
    },

    compositionstart: function(event) {
      var input = event.target;
      input.talvexBefore = [input.value, input.selectionStart, input.selectionEnd];
    },

    // An input method's text is in the field already: it is put back to
    // what it was and the filtered text inserted instead.
    compositionend: function(event) {
      var input = event.target, before = input.talvexBefore;
      if (!before) return;
      input.talvexBefore = null;
      input.value = before[0];
      input.setSelectionRange(before[1], before[2]);
      TalvexDom.insertWhole(input, event.data || '');
    },

    boxKey: {browser: 0, ok: 1, nothing: 2}, // as BoxKey in WebPeers.cpp

    showBox: function(box) {
      var active = document.activeElement;
      if (!TalvexDom.selectionBehindBox && active && active.tagName === 'INPUT') {
        TalvexDom.selectionBehindBox = {element: active, start: active.selectionStart, end: active.selectionEnd,
                                        direction: active.selectionDirection};
      }
      var dialog = document.createElement('dialog');
      dialog.className = 'box' + (box.error ? ' error' : '');
      // A dialog, not an alert dialog: screen readers say an alert once as
      // the alert and again with the focus on its button.
      dialog.setAttribute('role', 'dialog');
      dialog.setAttribute('aria-labelledby', 'box-title');
      var caption = document.createElement('div');
      caption.className = 'caption';
      caption.id = 'box-title';
      caption.textContent = box.title;
      var body = document.createElement('div');
      body.className = 'body';
      if (box.error) {
        var icon = document.createElement('div');
        icon.className = 'icon';
        icon.setAttribute('role', 'img');
        icon.setAttribute('aria-label', document.documentElement.dataset.errorIcon || '');
        body.appendChild(icon);
      }
      var text = document.createElement('p');
      text.id = 'box-text';
      text.textContent = box.text;
      body.appendChild(text);
      var buttons = document.createElement('div');
      buttons.className = 'buttons';
      var ok = document.createElement('button');
      ok.type = 'button';
      ok.textContent = 'OK';
      // The text goes with OK, which is where the focus is: not every
      // browser has a screen reader say the box's own description. Said
      // there, it is not said again as the box's other text.
      ok.setAttribute('aria-label', box.text + ' OK');
      text.setAttribute('aria-hidden', 'true');
      buttons.appendChild(ok);
      dialog.append(caption, body, buttons);
      ok.addEventListener('click', TalvexDom.closeBox);
      // What a key does there is the layer's to say: OK pressed, nothing,
      // or the browser's own.
      dialog.addEventListener('keydown', function(event) {
        var stroke = TalvexDom.stroke(event);
        var done = stroke ? _talvex_box_key.apply(null, stroke.concat(event.repeat)) : TalvexDom.boxKey.browser;
        if (done !== TalvexDom.boxKey.browser) event.preventDefault();
        if (done === TalvexDom.boxKey.ok) TalvexDom.closeBox();
      });
      // A press beside the box leaves the focus on OK.
      dialog.addEventListener('mousedown', function(event) {
        if (event.target !== ok) event.preventDefault();
      });
      // Said once: not again as the page behind comes back.
      TalvexDom.liveRegion().textContent = '';
      document.body.appendChild(dialog);
      TalvexDom.openBox = dialog;
      // Modal by the page behind going inert once the focus is on OK and a
      // screen reader has heard so (a modal dialog makes it inert at once):
      // the page would leave the browser's tree first, and the reader would
      // follow the focus to OK silently.
      // Until then the layer keeps every button behind from clicking, and a
      // press there leaves the focus where it is.
      dialog.show();
      ok.focus();
      setTimeout(function() {
        if (TalvexDom.openBox === dialog) TalvexDom.behindBox(true);
      }, TalvexDom.goneAfter);
    },

    // The program puts the focus back, at once, not a task later: keys
    // already on their way find the focus, caret and selection where they
    // were before the box.
    closeBox: function() {
      var dialog = TalvexDom.openBox;
      if (!dialog) return;
      TalvexDom.openBox = null;
      // The page behind is live again at once; the box itself goes a moment
      // after the focus has left it, for the same reason.
      TalvexDom.behindBox(false);
      TalvexDom.going(dialog);
      setTimeout(function() { dialog.remove(); }, TalvexDom.goneAfter);
      // The layer puts the focus where it belongs; a field it comes back
      // to gets back its caret and selection.
      var behind = TalvexDom.selectionBehindBox;
      _talvex_box_closed();
      if (TalvexDom.openBox) return; // the layer's next box
      TalvexDom.selectionBehindBox = null;
      if (behind && document.activeElement === behind.element)
        behind.element.setSelectionRange(behind.start, behind.end, behind.direction);
    },

    // A control's element, on the form's client area. Only the fields and
    // buttons take the focus, and only by the Tab chain's order: out of it
    // until the form puts them there. A label takes none.
    control: function(formId, element, owner) {
      if (element.tagName !== 'SPAN') element.tabIndex = -1;
      var client = TalvexDom.elements[formId];
      if (element.parentNode !== client) client.appendChild(element);
      return TalvexDom.add(element, owner);
    },
  },


  talvex_dom_form__deps: ['$TalvexDom'],
  talvex_dom_form: function() {
    var client = TalvexDom.make('div'), frame = client.parentNode, stage, caption;
    if (frame) {
      stage = frame.parentNode;
      caption = frame.firstElementChild;
    } else {
      stage = document.createElement('div');
      stage.className = 'stage';
      stage.hidden = true;
      frame = document.createElement('div');
      frame.className = 'window';
      // The program's window is the page's main part, named by its caption.
      frame.setAttribute('role', 'main');
      caption = document.createElement('div');
      caption.className = 'caption';
      caption.id = 'window-title-' + TalvexDom.elements.length;
      frame.setAttribute('aria-labelledby', caption.id);
      client.className = 'client';
      frame.append(caption, client);
      stage.appendChild(frame);
      document.body.appendChild(stage);
    }
    var form = {stage: stage, frame: frame, caption: caption, client: client, chain: [], width: 0, height: 0};
    frame.addEventListener('keydown', function(event) { TalvexDom.keydown(form, event); });
    frame.addEventListener('keyup', TalvexDom.keyup);
    client.talvexForm = form;
    TalvexDom.forms.push(form);
    return TalvexDom.add(client, 0);
  },

  talvex_dom_label__deps: ['$TalvexDom'],
  talvex_dom_label: function(formId) {
    var element = TalvexDom.make('span');
    element.className = 'label';
    return TalvexDom.control(formId, element, 0);
  },

  talvex_dom_edit__deps: ['$TalvexDom'],
  talvex_dom_edit: function(formId, owner) {
    var element = TalvexDom.make('input');
    element.type = 'text';
    element.inputMode = 'decimal';
    element.autocomplete = 'off';
    element.spellcheck = false;
    element.setAttribute('autocapitalize', 'off');
    element.setAttribute('autocorrect', 'off');
    element.addEventListener('beforeinput', TalvexDom.beforeinput);
    element.addEventListener('compositionstart', TalvexDom.compositionstart);
    element.addEventListener('compositionend', TalvexDom.compositionend);
    element.addEventListener('drop', function(event) { event.preventDefault(); });
    return TalvexDom.control(formId, element, owner);
  },

  talvex_dom_button__deps: ['$TalvexDom'],
  talvex_dom_button: function(formId, owner) {
    var element = TalvexDom.make('button');
    element.type = 'button';
    element.addEventListener('click', function() { _talvex_button_click(owner); });
    return TalvexDom.control(formId, element, owner);
  },

  talvex_dom_remove__deps: ['$TalvexDom'],
  talvex_dom_remove: function(id) {
    var element = TalvexDom.elements[id];
    if (!element) return;
    if (element.talvexForm) {
      TalvexDom.forms.splice(TalvexDom.forms.indexOf(element.talvexForm), 1);
      element.talvexForm.stage.remove();
    }
    element.remove();
    TalvexDom.elements[id] = null;
    TalvexDom.owners[id] = 0;
  },

  talvex_dom_bounds__deps: ['$TalvexDom'],
  talvex_dom_bounds: function(id, left, top, width, height) {
    var style = TalvexDom.elements[id].style;
    style.left = left + 'px';
    style.top = top + 'px';
    style.width = width + 'px';
    style.height = height + 'px';
    style.setProperty('--w', width + 'px'); // a word-wrapped label's width
  },

  talvex_dom_client__deps: ['$TalvexDom'],
  talvex_dom_client: function(id, width, height) {
    var client = TalvexDom.elements[id], style = client.style;
    client.talvexForm.width = width;
    client.talvexForm.height = height;
    style.width = width + 'px';
    style.height = height + 'px';
    TalvexDom.fit();
  },

  talvex_dom_visible__deps: ['$TalvexDom'],
  talvex_dom_visible: function(id, visible) {
    var element = TalvexDom.elements[id];
    var shown = element.talvexForm ? element.talvexForm.stage : element;
    // The focused control leaves the page's tree a moment after it is
    // hidden, once the program's handler has sent the focus on: gone at
    // once, it would be gone before the browser tells a screen reader where
    // the focus went, and the reader would follow silently and stay reading
    // the page, taking the digits typed next for its own commands.
    if (!visible && element === document.activeElement) TalvexDom.going(element);
    shown.hidden = !visible;
    if (element.talvexForm) TalvexDom.fit();
  },

  talvex_dom_enabled__deps: ['$TalvexDom'],
  talvex_dom_enabled: function(id, enabled) {
    var element = TalvexDom.elements[id];
    if ('disabled' in element) element.disabled = !enabled;
    else element.classList.toggle('disabled', !enabled);
    // A disabled control gets no mousedown for the press to be kept from
    // taking the focus away (Chromium): the press goes to what is behind it.
    if ('disabled' in element) element.style.pointerEvents = enabled ? '' : 'none';
  },

  talvex_dom_font__deps: ['$TalvexDom'],
  talvex_dom_font: function(id, family, size, style, color) {
    var s = TalvexDom.elements[id].style;
    s.fontFamily = '"' + UTF8ToString(family) + '"';
    s.fontSize = size + 'px';
    s.setProperty('--size', size + 'px'); // the column's sizes start from it
    s.fontStyle = style & 2 ? 'italic' : 'normal';
    s.fontWeight = style & 1 ? 'bold' : 'normal';
    s.textDecoration = [style & 4 ? 'underline' : '', style & 8 ? 'line-through' : ''].join(' ').trim() || 'none';
    s.color = TalvexDom.hex(color);
    var face = TalvexDom.elements[id].parentNode.style.backgroundColor.match(/\d+/g);
    face = face ? (+face[0] << 16) | (+face[1] << 8) | +face[2] : 0xFFFFFF;
    var large = size >= 24 || (style & 1 && size >= 18.66);
    s.setProperty('--more', TalvexDom.hex(TalvexDom.contrasting(color, face, large ? 4.5 : 7)));
  },

  // A label's line is as high as the desktop's: the face's ascent and
  // descent, each rounded up, with the text at its top and no line gap.
  // An empty label keeps the size of one space, with nothing in it that
  // a screen reader would find.
  talvex_dom_text_metrics__deps: ['$TalvexDom'],
  talvex_dom_text_metrics: function(id, wrap, ascent, descent, space) {
    var element = TalvexDom.elements[id], style = element.style;
    var size = parseFloat(style.fontSize) || 11;
    element.classList.toggle('wrap', !!wrap);
    style.lineHeight = Math.ceil(size * ascent) + Math.ceil(size * descent) + 'px';
    style.setProperty('--line', style.lineHeight);
    style.setProperty('--space', size * space + 'px');
  },

  talvex_dom_narrow_place__deps: ['$TalvexDom'],
  talvex_dom_narrow_place: function(id, row, column) {
    var element = TalvexDom.elements[id];
    element.talvexRow = row;
    element.classList.toggle('trail', column === 3);
    element.style.setProperty('--column', column > 0 ? column : '1 / -1');
    TalvexDom.placeRows(element.parentNode);
  },

  talvex_dom_color__deps: ['$TalvexDom'],
  talvex_dom_color: function(id, color) {
    TalvexDom.elements[id].style.backgroundColor = TalvexDom.hex(color);
  },

  talvex_dom_form_caption__deps: ['$TalvexDom'],
  talvex_dom_form_caption: function(id, text) {
    var caption = TalvexDom.elements[id].talvexForm.caption;
    text = UTF8ToString(text);
    if (caption.textContent !== text) caption.textContent = text;
  },

  talvex_dom_caption__deps: ['$TalvexDom'],
  // The drawn window's texts are the program's already.
  talvex_dom_caption: function(id, text) {
    var element = TalvexDom.elements[id];
    text = UTF8ToString(text);
    if (element.textContent === text) return;
    element.textContent = text;
    TalvexDom.refit(); // a longer caption may no longer fit the designed bounds
  },

  talvex_dom_set_value__deps: ['$TalvexDom'],
  talvex_dom_set_value: function(id, text) {
    TalvexDom.elements[id].value = UTF8ToString(text);
  },

  talvex_dom_max_length__deps: ['$TalvexDom'],
  talvex_dom_max_length: function(id, length) {
    TalvexDom.elements[id].maxLength = length;
  },

  talvex_dom_value__deps: ['$TalvexDom'],
  talvex_dom_value: function(id) {
    var text = TalvexDom.elements[id].value;
    var size = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
  },

  talvex_dom_focused__deps: ['$TalvexDom'],
  talvex_dom_focused: function(id) {
    return document.activeElement === TalvexDom.elements[id];
  },

  talvex_dom_focus__deps: ['$TalvexDom'],
  talvex_dom_focus: function(id) {
    var element = TalvexDom.elements[id], form = element.parentNode.talvexForm;
    element.focus();
    if (form) TalvexDom.titleWithFocus(form);
  },

  // Tab into a field selects its text, as on the desktop; selected before
  // the focus comes, a screen reader says the selection with the field and
  // hears of no change after.
  talvex_dom_tab_to__deps: ['$TalvexDom'],
  talvex_dom_tab_to: function(id) {
    var element = TalvexDom.elements[id];
    if (element.select) element.select();
    element.focus();
  },

  // Said once, politely: after what a screen reader says of the control
  // the focus goes to. (As that control's description it would be said
  // twice, the browsers reporting the new description after the focus.)
  talvex_dom_announce__deps: ['$TalvexDom'],
  talvex_dom_announce: function(id, text) {
    TalvexDom.announce(UTF8ToString(text));
  },

  talvex_dom_name_by__deps: ['$TalvexDom'],
  talvex_dom_name_by: function(labelId, controlId) {
    var label = TalvexDom.elements[labelId];
    if (!label.id) label.id = 'label-' + labelId;
    TalvexDom.elements[controlId].setAttribute('aria-labelledby', label.id);
  },

  talvex_dom_tab_order__deps: ['$TalvexDom'],
  talvex_dom_tab_order: function(formId, ids, count) {
    var form = TalvexDom.elements[formId].talvexForm;
    form.chain.forEach(function(id) { if (TalvexDom.elements[id]) TalvexDom.elements[id].tabIndex = -1; });
    form.chain = [];
    for (var i = 0; i < count; ++i) {
      var id = HEAP32[(ids >> 2) + i];
      form.chain.push(id);
      TalvexDom.elements[id].tabIndex = i + 1;
    }
  },

  talvex_dom_show__deps: ['$TalvexDom'],
  talvex_dom_show: function(id) {
    var form = TalvexDom.elements[id].talvexForm;
    form.stage.hidden = false;
    form.stage.style.display = ''; // drawn before the program ran
    form.opening = true;
    TalvexDom.fit();
    // The drawn window has its first focus already.
    TalvexDom.titleWithFocus(form);
  },

  // The program runs: what the pupil did to the drawn window meanwhile is
  // done now, in order, as if it had been done to the program's.
  talvex_dom_started__deps: ['$TalvexDom'],
  talvex_dom_started: function() {
    (Module.heldInput ? Module.heldInput() : []).forEach(function(event) {
      var target = event.target, active = document.activeElement;
      if (event.type === 'mousedown') {
        var control = target.closest && target.closest('input:not(:disabled), button:not(:disabled)');
        if (control && !control.hidden) control.focus();
      } else if (event.type === 'click') {
        var button = target.closest && target.closest('button');
        if (button && TalvexDom.idOf(button)) button.click();
      } else if (active && active.parentNode && active.parentNode.talvexForm) {
        var key = {type: 'keydown', target: active, key: event.key, keyCode: event.keyCode, code: event.code,
                   shiftKey: event.shiftKey, ctrlKey: event.ctrlKey, altKey: event.altKey, metaKey: event.metaKey,
                   repeat: event.repeat, isComposing: false, defaultPrevented: false,
                   preventDefault: function() { key.defaultPrevented = true; }};
        TalvexDom.keydown(active.parentNode.talvexForm, key);
        // Space presses a button as it comes up, which it did already.
        if (!key.defaultPrevented && active.tagName === 'BUTTON' && event.key === ' ') active.click();
      }
    });
  },

  // Every key that comes up, wherever the focus is, the layer is told of.
  talvex_dom_key_ups__deps: ['$TalvexDom'],
  talvex_dom_key_ups: function() {
    if (TalvexDom.hearsKeyUps) return;
    TalvexDom.hearsKeyUps = true;
    document.addEventListener('keyup', function(event) { _talvex_key_up(TalvexDom.named[event.key] || 0); }, true);
  },

  talvex_dom_language: function(code) {
    document.documentElement.lang = UTF8ToString(code);
  },

  talvex_dom_title: function(title) {
    document.title = UTF8ToString(title);
  },

  talvex_dom_box__deps: ['$TalvexDom'],
  // One at a time: the layer holds the next until this one is dismissed.
  talvex_dom_box: function(title, text, error) {
    TalvexDom.showBox({title: UTF8ToString(title), text: UTF8ToString(text), error: !!error});
  },
};

mergeInto(LibraryManager.library, LibraryTalvexDom);
