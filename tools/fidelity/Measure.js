// Measures every page of the fidelity run in its frame once all of them have
// loaded, and leaves the measures on the body as base64 JSON, where the
// browser's --dump-dom carries them out. It runs in the page that holds the
// frames only, so the pages themselves stay the documents the preview shows.
(function () {
  'use strict';

  const kGenerics = ['serif', 'sans-serif', 'monospace', 'cursive', 'fantasy', 'system-ui'];
  // Wide and narrow letters, so that two faces hardly ever give one width.
  const kSample = 'mmmmmmmmmmlli1WQ@#wwW';
  // A bold face is weighed by the ink of the word drawn in it.
  const kBoldWeight = 600;
  const kLongestSample = 32;

  const canvas = document.createElement('canvas');
  const ctx = canvas.getContext('2d', {willReadFrequently: true});

  function widthIn(font, text) {
    ctx.font = font;
    return ctx.measureText(text).width;
  }

  function familiesOf(list) {
    const families = [];
    let current = '';
    let quote = '';
    for (const c of list) {
      if (quote) {
        if (c === quote) quote = ''; else current += c;
      } else if (c === '"' || c === "'") {
        quote = c;
      } else if (c === ',') {
        families.push(current.trim());
        current = '';
      } else {
        current += c;
      }
    }
    if (current.trim()) families.push(current.trim());
    return families;
  }

  // A face is installed when text in it is not as wide as the fallback it
  // names after itself, for two different fallbacks.
  function installed(name) {
    const face = '"' + name.replace(/"/g, '') + '"';
    return ['monospace', 'serif'].some(
        (fallback) => widthIn('72px ' + face + ', ' + fallback, kSample) !==
            widthIn('72px ' + fallback, kSample));
  }

  // The generic family whose face draws text as wide as the font does.
  function genericOf(font) {
    const width = widthIn('72px ' + font, kSample);
    for (const generic of ['serif', 'sans-serif', 'monospace', 'cursive']) {
      if (widthIn('72px ' + generic, kSample) === width) return generic;
    }
    return 'serif';
  }

  // The face a family list draws with: its first installed family, the
  // generic family it names, or, where neither is there, the generic family
  // the browser's standard face belongs to.
  const faces = new Map();
  function usedFace(list) {
    if (faces.has(list)) return faces.get(list);
    let face = '';
    for (const family of familiesOf(list)) {
      if (kGenerics.includes(family.toLowerCase())) {
        face = family.toLowerCase();
        break;
      }
      if (installed(family)) {
        face = family;
        break;
      }
    }
    if (!face) face = genericOf('"quillora-fidelity-no-such-face"');
    faces.set(list, face);
    return face;
  }

  function inkOf(font, text) {
    ctx.font = font;
    const metrics = ctx.measureText(text);
    const width = Math.ceil(metrics.width) + 8;
    const height = Math.ceil(metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent) + 8;
    canvas.width = width;
    canvas.height = height;
    ctx.font = font;
    ctx.fillStyle = '#000';
    ctx.textBaseline = 'alphabetic';
    ctx.fillText(text, 4, 4 + metrics.fontBoundingBoxAscent);
    const pixels = ctx.getImageData(0, 0, width, height).data;
    let ink = 0;
    for (let i = 3; i < pixels.length; i += 4) ink += pixels[i];
    return ink;
  }

  // How much more ink the word takes in its bold face than in the regular
  // one of the same family and size.
  function boldInk(style, text) {
    const sample = text.slice(0, kLongestSample);
    const font = (weight) =>
        style.fontStyle + ' ' + weight + ' ' + style.fontSize + ' ' + style.fontFamily;
    const regular = inkOf(font(400), sample);
    return regular > 0 ? inkOf(font(style.fontWeight), sample) / regular : 0;
  }

  function ascentOf(style, text) {
    ctx.font = style.fontStyle + ' ' + style.fontWeight + ' ' + style.fontSize + ' ' +
        style.fontFamily;
    return ctx.measureText(text).fontBoundingBoxAscent;
  }

  function underlined(win, element) {
    for (let e = element; e; e = e.parentElement) {
      if (win.getComputedStyle(e).textDecorationLine.includes('underline')) return true;
    }
    return false;
  }

  const kBreakingTags = new Set(['BR', 'IMG', 'HR', 'INPUT', 'TEXTAREA', 'SELECT']);
  const kSkippedTags = new Set(['SCRIPT', 'STYLE', 'NOSCRIPT', 'TITLE', 'HEAD']);

  // Words as a reader sees them: runs of text without white space, across
  // inline elements but not across blocks, breaks or pictures.
  function wordRanges(win, doc) {
    const ranges = [];
    let start = null;
    let end = null;
    let text = '';
    const flush = () => {
      if (start) {
        const range = doc.createRange();
        range.setStart(start.node, start.offset);
        range.setEnd(end.node, end.offset);
        ranges.push({range, text, node: start.node});
      }
      start = null;
      text = '';
    };
    const walker = doc.createTreeWalker(
        doc.body, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT, {
          acceptNode(node) {
            return node.nodeType === Node.ELEMENT_NODE && kSkippedTags.has(node.tagName)
                ? NodeFilter.FILTER_REJECT
                : NodeFilter.FILTER_ACCEPT;
          },
        });
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (node.nodeType === Node.ELEMENT_NODE) {
        const display = win.getComputedStyle(node).display;
        if (kBreakingTags.has(node.tagName) || !display.startsWith('inline')) flush();
        continue;
      }
      const value = node.nodeValue;
      for (let i = 0; i < value.length; ++i) {
        if (/\s/.test(value[i])) {
          flush();
          continue;
        }
        if (!start) start = {node, offset: i};
        end = {node, offset: i + 1};
        text += value[i];
      }
    }
    flush();
    return ranges;
  }

  // Client rectangles that share a line, by vertical overlap.
  function lineCount(rects) {
    const lines = [];
    for (const r of rects) {
      const line = lines.find(
          (l) => Math.min(l.bottom, r.bottom) - Math.max(l.top, r.top) >
              0.5 * Math.min(l.bottom - l.top, r.bottom - r.top));
      if (!line) lines.push({top: r.top, bottom: r.bottom});
    }
    return lines.length;
  }

  function measureWords(win, doc) {
    const words = [];
    for (const {range, text, node} of wordRanges(win, doc)) {
      const rects = Array.from(range.getClientRects()).filter((r) => r.width > 0 && r.height > 0);
      if (rects.length === 0) continue;  // not shown
      const element = node.parentElement;
      const style = win.getComputedStyle(element);
      const left = Math.min(...rects.map((r) => r.left));
      const top = Math.min(...rects.map((r) => r.top));
      const right = Math.max(...rects.map((r) => r.right));
      const bottom = Math.max(...rects.map((r) => r.bottom));
      const weight = parseInt(style.fontWeight, 10);
      words.push({
        t: text,
        x: left + win.scrollX,
        y: top + win.scrollY,
        w: right - left,
        h: bottom - top,
        base: rects[0].top + win.scrollY + ascentOf(style, text),
        px: parseFloat(style.fontSize),
        weight,
        italic: style.fontStyle !== 'normal',
        underline: underlined(win, element),
        face: usedFace(style.fontFamily),
        ink: weight >= kBoldWeight ? boldInk(style, text) : 0,
        color: style.color,
        lines: lineCount(rects),
      });
    }
    return words;
  }

  function bordered(style) {
    return ['Top', 'Right', 'Bottom', 'Left'].some(
        (side) => parseFloat(style['border' + side + 'Width']) > 0 &&
            style['border' + side + 'Style'] !== 'none' &&
            style['border' + side + 'Style'] !== 'hidden');
  }

  const kCellTags = new Set(['TD', 'TH', 'TR', 'TBODY', 'THEAD', 'TFOOT', 'CAPTION']);

  function measureBoxes(win, doc) {
    const boxes = [];
    for (const element of doc.body.querySelectorAll('*')) {
      const style = win.getComputedStyle(element);
      const r = element.getBoundingClientRect();
      const box = {
        x: r.left + win.scrollX,
        y: r.top + win.scrollY,
        w: r.width,
        h: r.height,
      };
      const shown = style.display !== 'none' && (r.width > 0 || r.height > 0);
      const tag = element.tagName;
      if (tag === 'IMG') {
        if (!shown) continue;
        const found = element.complete && element.naturalWidth > 0;
        box.kind = 'image';
        box.source = element.getAttribute('src') || '';
        box.state = found ? 'picture' : r.width >= 4 && r.height >= 4 ? 'mark' : 'none';
      } else if (!shown) {
        continue;
      } else if (tag === 'TABLE') {
        box.kind = 'table';
      } else if (tag === 'HR') {
        box.kind = 'rule';
      } else if (tag === 'LI') {
        box.kind = 'item';
        box.marker = style.display === 'list-item' && style.listStyleType !== 'none';
      } else if (!kCellTags.has(tag) && bordered(style)) {
        box.kind = 'box';
      } else {
        continue;
      }
      let depth = 0;
      for (let e = element.parentElement; e; e = e.parentElement) {
        if (e.tagName === 'TABLE') ++depth;
      }
      box.depth = depth;
      boxes.push(box);
    }
    return boxes;
  }

  // The body of a page without a document type fills the window, so the
  // page ends where the last of its contents does.
  function measurePage(win, doc) {
    const root = doc.documentElement;
    const body = doc.body;
    const contents = doc.createRange();
    contents.selectNodeContents(body);
    const style = win.getComputedStyle(body);
    const below = (parseFloat(style.paddingBottom) || 0) + (parseFloat(style.marginBottom) || 0);
    return {
      width: root.clientWidth,
      contentWidth: Math.max(root.scrollWidth, body.scrollWidth),
      contentHeight: Math.ceil(contents.getBoundingClientRect().bottom + win.scrollY + below),
    };
  }

  function measure(frame) {
    const win = frame.contentWindow;
    const doc = frame.contentDocument;
    if (!doc || !doc.body) return {error: 'the page could not be read'};
    return {page: measurePage(win, doc), words: measureWords(win, doc), boxes: measureBoxes(win, doc)};
  }

  window.addEventListener('load', () => {
    const results = {};
    for (const frame of document.querySelectorAll('iframe')) {
      try {
        results[frame.id] = measure(frame);
      } catch (e) {
        results[frame.id] = {error: String(e)};
      }
    }
    const json = JSON.stringify(results);
    const bytes = new TextEncoder().encode(json);
    let binary = '';
    for (const b of bytes) binary += String.fromCharCode(b);
    document.body.setAttribute('data-fidelity', btoa(binary));
  });
})();
