// The page's side of the browser shell: the canvas, the controls, the
// game-over box and the downloads, and the page's events, queued for the
// game's event loop (WebWindow), which takes them one at a time. Nothing here
// calls into the game: the loop alone does, so a handler never runs inside
// another, as on the desktop.
mergeInto(LibraryManager.library, {
  $WormPage: {
    queue: [],
    wake: null,     // ends the event loop's wait, while it waits
    taken: null,    // the event the loop took last
    takesKeys: true,
    boxOpen: false,
    exports: '',
    exportsUrl: '',
    el: function(id) { return document.getElementById(id); },
    push: function(event) {
      WormPage.queue.push(event);
      if (WormPage.wake) WormPage.wake();
    },
    // A C string the shell frees.
    cString: function(text) {
      var size = lengthBytesUTF8(text) + 1;
      var ptr = _malloc(size);
      stringToUTF8(text, ptr, size);
      return ptr;
    },
    shift: function(e) { return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0); },
    // Pointer positions in the canvas's CSS pixels: the desktop's client coordinates.
    at: function(x, y) {
      var r = WormPage.el('field').getBoundingClientRect();
      return {x: x - r.left, y: y - r.top};
    },
    // The keys a page would scroll by, which here steer and pause instead.
    scrolls: function(key) {
      return ['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown', ' ', 'PageUp', 'PageDown',
              'Home', 'End', 'Pause'].indexOf(key) >= 0;
    },
    readFile: function(file, limit) {
      // At most one byte more than a level file may have: the reader refuses
      // what is larger without reading it all.
      file.slice(0, limit + 1).arrayBuffer().then(function(buffer) {
        WormPage.push({type: 6, bytes: new Uint8Array(buffer), name: file.name});
      }, function(error) {
        WormPage.el('message').textContent = 'worm-arcade: ' + file.name + ': ' + error.message;
      });
    },
    // A caption in the largest font up to the page's own that fits the
    // button with a little air, as the desktop's button fits its caption.
    // Measured by the width the button is given: the form may not show yet.
    fitCaption: function(button, width) {
      var style = getComputedStyle(button);
      var room = width - parseFloat(style.borderLeftWidth) - parseFloat(style.borderRightWidth) -
                 parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 4;
      var ctx = document.createElement('canvas').getContext('2d');
      var size = 12;
      for (;; size -= 0.5) {
        ctx.font = size + 'px ' + style.fontFamily;
        if (size <= 5 || ctx.measureText(button.textContent).width <= room) break;
      }
      button.style.fontSize = size + 'px';
    },
  },

  worm_page_open__deps: ['$WormPage'],
  worm_page_open: function(limit) {
    var el = WormPage.el;
    var canvas = el('field');
    document.addEventListener('keydown', function(e) {
      // The box alone answers while it is up, and it has the keyboard
      // wherever the page's focus went meanwhile: Return, Space and Esc take
      // its one button, as the desktop's box's.
      if (WormPage.boxOpen) {
        if (e.key === 'Enter' || e.key === ' ' || e.key === 'Escape') {
          e.preventDefault();
          // A key held since before the box opened is not its answer.
          if (!e.repeat) el('box').close();
        }
        return;
      }
      var target = e.target;
      var typing = target && (target.tagName === 'TEXTAREA' || target.tagName === 'INPUT');
      var onButton = target && target.id === 'command1';
      // Space clicks the button that has the focus, as on the desktop; Return
      // does not, as a button outside a dialog ignores it there.
      if ((!typing && !(onButton && e.key === ' ') && WormPage.scrolls(e.key)) ||
          (onButton && e.key === 'Enter'))
        e.preventDefault();
      WormPage.push({type: 1, key: e.key, code: e.code, keyCode: e.keyCode || 0,
                     shift: WormPage.shift(e), repeat: e.repeat ? 1 : 0});
    });
    var press = function(type, e) {
      var p = WormPage.at(e.clientX, e.clientY);
      var button = e.button === 0 ? 1 : e.button === 2 ? 2 : e.button === 1 ? 4 : 0;
      WormPage.push({type: type, button: button, shift: WormPage.shift(e), x: p.x, y: p.y});
    };
    canvas.addEventListener('mousedown', function(e) { e.preventDefault(); press(2, e); });
    canvas.addEventListener('mouseup', function(e) { press(3, e); });
    // A touch is a press of the left button where the finger lands and lifts.
    var touch = function(type, e) {
      e.preventDefault();
      var t = e.changedTouches[0];
      if (!t) return;
      var p = WormPage.at(t.clientX, t.clientY);
      WormPage.push({type: type, button: 1, shift: 0, x: p.x, y: p.y});
    };
    canvas.addEventListener('touchstart', function(e) { touch(2, e); }, {passive: false});
    canvas.addEventListener('touchend', function(e) { touch(3, e); }, {passive: false});
    canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    var command1 = el('command1');
    command1.addEventListener('mousedown', function(e) {
      // A button that keys may not reach takes no focus from a click either.
      if (!WormPage.takesKeys) e.preventDefault();
    });
    command1.addEventListener('click', function() { WormPage.push({type: 4}); });
    document.addEventListener('visibilitychange', function() {
      WormPage.push({type: 5, hidden: document.hidden ? 1 : 0});
    });
    var box = el('box');
    // Esc on the box closes it, as the desktop box's only button would.
    box.addEventListener('close', function() {
      if (WormPage.boxOpen) WormPage.push({type: 7});
    });
    var levels = el('levels');
    levels.addEventListener('change', function() {
      if (levels.files.length > 0) WormPage.readFile(levels.files[0], limit);
      // The same file again is a new choice.
      levels.value = '';
    });
    document.addEventListener('dragover', function(e) { e.preventDefault(); });
    document.addEventListener('drop', function(e) {
      e.preventDefault();
      var files = e.dataTransfer ? e.dataTransfer.files : null;
      if (files && files.length > 0) WormPage.readFile(files[0], limit);
    });
    // Zooming or moving to another screen changes the pixel ratio.
    window.addEventListener('resize', function() { WormPage.push({type: 8}); });
    window.wormState = function() { return JSON.parse(UTF8ToString(_worm_state())); };
  },

  worm_page_edit__deps: ['$WormPage'],
  worm_page_edit: function() {
    return new URLSearchParams(location.search).has('edit') ? 1 : 0;
  },

  worm_page_hidden: function() { return document.hidden ? 1 : 0; },

  worm_page_pending__deps: ['$WormPage'],
  worm_page_pending: function() { return WormPage.queue.length; },

  // Sleeps until an event comes, or `ms` milliseconds at most (none: no
  // limit). The browser clamps chained timeouts to 4 ms: shorter waits yield
  // through a message channel instead, checking the time at each turn.
  worm_page_wait__deps: ['$WormPage', '$Asyncify'],
  worm_page_wait: function(ms) {
    Asyncify.handleSleep(function(wakeUp) {
      var timer = 0;
      var channel = null;
      var done = function() {
        if (timer) clearTimeout(timer);
        if (channel) channel.port1.onmessage = null;
        WormPage.wake = null;
        wakeUp();
      };
      WormPage.wake = done;
      if (ms < 0) return;
      if (ms >= 4) {
        timer = setTimeout(done, ms);
        return;
      }
      var end = performance.now() + ms;
      channel = new MessageChannel();
      channel.port1.onmessage = function() {
        if (performance.now() >= end) done();
        else channel.port2.postMessage(0);
      };
      channel.port2.postMessage(0);
    });
  },

  // The next event's type, its numbers in `out`; 0 when there is none.
  worm_page_take__deps: ['$WormPage'],
  worm_page_take: function(out) {
    var e = WormPage.queue.shift();
    WormPage.taken = e || null;
    if (!e) return 0;
    var f = out >> 3;
    HEAPF64[f] = e.keyCode || e.button || e.hidden || 0;
    HEAPF64[f + 1] = e.shift || 0;
    HEAPF64[f + 2] = e.x || 0;
    HEAPF64[f + 3] = e.y || 0;
    HEAPF64[f + 4] = e.repeat || 0;
    return e.type;
  },

  // A text of the event taken last: 0 its key, 1 its key's place, 2 its file's name.
  worm_page_taken_text__deps: ['$WormPage'],
  worm_page_taken_text: function(which) {
    var e = WormPage.taken || {};
    return WormPage.cString([e.key, e.code, e.name][which] || '');
  },

  // The bytes of the file taken last, in memory the shell frees.
  worm_page_taken_bytes__deps: ['$WormPage'],
  worm_page_taken_bytes: function(size) {
    var bytes = (WormPage.taken && WormPage.taken.bytes) || new Uint8Array(0);
    var ptr = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, ptr);
    HEAP32[size >> 2] = bytes.length;
    return ptr;
  },

  worm_page_ratio: function() { return window.devicePixelRatio || 1; },

  // The form's client size in CSS pixels; the canvas's store in device pixels.
  worm_page_size: function(width, height, deviceWidth, deviceHeight) {
    var canvas = WormPage.el('field');
    var form = WormPage.el('form');
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    form.style.width = width + 'px';
    form.style.height = height + 'px';
    canvas.width = deviceWidth;
    canvas.height = deviceHeight;
  },

  worm_page_show: function() { WormPage.el('form').hidden = false; },

  worm_page_title: function(text) { document.title = UTF8ToString(text); },

  worm_page_message: function(text) { WormPage.el('message').textContent = UTF8ToString(text); },

  // Painting, in device pixels. A paint starts by clipping to the areas it
  // redraws, filled with the face colour, and ends by dropping the clip.
  worm_page_clip_begin: function() {
    var ctx = WormPage.el('field').getContext('2d');
    ctx.save();
    ctx.beginPath();
  },
  worm_page_clip_add: function(x, y, w, h) {
    WormPage.el('field').getContext('2d').rect(x, y, w, h);
  },
  worm_page_clip_end: function(face) {
    var ctx = WormPage.el('field').getContext('2d');
    ctx.clip();
    ctx.fillStyle = '#' + ('00000' + face.toString(16)).slice(-6);
    ctx.fill();
  },
  worm_page_paint_end: function() { WormPage.el('field').getContext('2d').restore(); },

  worm_page_fill_rect: function(x, y, w, h, rgb) {
    var ctx = WormPage.el('field').getContext('2d');
    ctx.fillStyle = '#' + ('00000' + rgb.toString(16)).slice(-6);
    ctx.fillRect(x, y, w, h);
  },

  // A rounded square (kind 1, corner radius r) or a circle (kind 2) filling
  // the box, smoothed; `ring` pixels of it inwards in `outline`, the rest in
  // `fill`, or only the ring where it is not solid.
  worm_page_fill_figure: function(kind, x, y, w, h, r, ring, outline, fill, solid) {
    var ctx = WormPage.el('field').getContext('2d');
    var figure = function(path, x, y, w, h, r) {
      if (kind === 2) {
        path.ellipse(x + w / 2, y + h / 2, w / 2, h / 2, 0, 0, 2 * Math.PI);
        return;
      }
      path.moveTo(x + r, y);
      path.arcTo(x + w, y, x + w, y + h, r);
      path.arcTo(x + w, y + h, x, y + h, r);
      path.arcTo(x, y + h, x, y, r);
      path.arcTo(x, y, x + w, y, r);
      path.closePath();
    };
    var colour = function(rgb) { return '#' + ('00000' + rgb.toString(16)).slice(-6); };
    var outer = new Path2D();
    figure(outer, x, y, w, h, r);
    var inner = new Path2D();
    figure(inner, x + ring, y + ring, w - 2 * ring, h - 2 * ring, Math.max(0, r - ring));
    if (solid) {
      ctx.fillStyle = colour(outline);
      ctx.fill(outer);
      ctx.fillStyle = colour(fill);
      ctx.fill(inner);
    } else {
      var both = new Path2D();
      both.addPath(outer);
      both.addPath(inner);
      ctx.fillStyle = colour(outline);
      ctx.fill(both, 'evenodd');
    }
  },

  worm_page_button__deps: ['$WormPage'],
  worm_page_button: function(x, y, w, h, caption, visible, takesKeys) {
    var b = WormPage.el('command1');
    WormPage.takesKeys = !!takesKeys;
    b.tabIndex = takesKeys ? 0 : -1;
    b.style.left = x + 'px';
    b.style.top = y + 'px';
    b.style.width = w + 'px';
    b.style.height = h + 'px';
    b.hidden = !visible;
    // Keys go to the page again, as the desktop's focus goes to the form.
    if ((!visible || !takesKeys) && document.activeElement === b) b.blur();
    var text = UTF8ToString(caption);
    if (b.textContent !== text || visible) {
      b.textContent = text;
      if (visible) WormPage.fitCaption(b, w);
    }
  },

  worm_page_textbox__deps: ['$WormPage'],
  worm_page_textbox: function(x, y, w, h, visible) {
    var t = WormPage.el('text1');
    t.style.left = x + 'px';
    t.style.top = y + 'px';
    t.style.width = w + 'px';
    t.style.height = h + 'px';
    t.hidden = !visible;
    if (!visible && document.activeElement === t) t.blur();
  },
  worm_page_textbox_set: function(text) { document.getElementById('text1').value = UTF8ToString(text); },
  worm_page_textbox_value__deps: ['$WormPage'],
  worm_page_textbox_value: function() { return WormPage.cString(WormPage.el('text1').value); },

  worm_page_box_open__deps: ['$WormPage'],
  worm_page_box_open: function(text) {
    var box = WormPage.el('box');
    WormPage.el('box-text').textContent = UTF8ToString(text);
    WormPage.boxOpen = true;
    box.showModal();
    // Below the field where the page has room, as the desktop's box goes
    // beside the window: the crash stays in sight.
    var form = WormPage.el('form').getBoundingClientRect();
    var left = form.left + (form.width - box.offsetWidth) / 2;
    var top = Math.min(form.bottom + 8, window.innerHeight - box.offsetHeight - 8);
    box.style.left = Math.max(0, left) + 'px';
    box.style.top = Math.max(0, top) + 'px';
    WormPage.el('box-ok').focus();
  },
  worm_page_box_close__deps: ['$WormPage'],
  worm_page_box_close: function() {
    WormPage.boxOpen = false;
    var box = WormPage.el('box');
    if (box.open) box.close();
  },

  // One exported map, a line; the download holds every one so far.
  worm_page_export__deps: ['$WormPage'],
  worm_page_export: function(text) {
    WormPage.exports += UTF8ToString(text);
    var link = WormPage.el('download');
    if (WormPage.exportsUrl) URL.revokeObjectURL(WormPage.exportsUrl);
    WormPage.exportsUrl = URL.createObjectURL(new Blob([WormPage.exports], {type: 'text/plain'}));
    link.href = WormPage.exportsUrl;
    var lines = WormPage.exports.split('\n').length - 1;
    link.textContent = 'Download the exported maps (' + lines + (lines === 1 ? ' map' : ' maps') + ')';
    link.hidden = false;
  },
});
