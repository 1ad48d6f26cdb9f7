// The sheets' XML, read by a scanner of our own: it takes the text in
// pieces as it is inflated and tells the sheet rooms each element as it
// opens and closes, with its attributes, and each run of text between.
// It reads what a spreadsheet program writes and no more: the five
// predefined entities and character references are the only references it
// expands; a document type is passed over unread, so that no entity it
// declares (a billion laughs, a file on disk) is ever expanded; a
// reference to one is malformed, as is anything else that is no
// well-formed XML. It keeps no tree: the open elements only, so that a file
// nested 100,000 deep costs a list of 100,000, and no recursion.

import { refusal } from "./limits.js";

const xmlNamespace = "http://www.w3.org/XML/1998/namespace";

function malformed() {
  return refusal("damaged");
}

// An attribute's key in an element's `attributes`: its local name when it
// has no namespace, else "{namespace}name".
export function expanded(namespace, name) {
  return "{" + namespace + "}" + name;
}

const predefined = { amp: "&", lt: "<", gt: ">", quot: '"', apos: "'" };

function character(code) {
  const allowed = code === 0x9 || code === 0xa || code === 0xd || (code >= 0x20 && code <= 0xd7ff) ||
    (code >= 0xe000 && code <= 0xfffd) || (code >= 0x10000 && code <= 0x10ffff);
  if (!allowed) {
    throw malformed();
  }
  return String.fromCodePoint(code);
}

// Text with its references expanded.
function decoded(text) {
  if (text.indexOf("&") < 0) {
    return text;
  }
  return text.replace(/&(?:#x([0-9a-fA-F]{1,6})|#([0-9]{1,7})|([A-Za-z][\w.-]*));|&/g,
    (match, hex, decimal, name) => {
      if (hex !== undefined) {
        return character(parseInt(hex, 16));
      }
      if (decimal !== undefined) {
        return character(parseInt(decimal, 10));
      }
      if (name !== undefined && predefined[name] !== undefined) {
        return predefined[name];
      }
      throw malformed(); // a bare & or an entity no document type of ours declares
    });
}

function fail() {
  throw malformed();
}

function isSpace(code) {
  return code === 0x20 || code === 0x9 || code === 0xa || code === 0xd;
}

// Where the name that begins at `at` ends: at a space or a character of
// markup.
function nameEnd(text, at) {
  let end = at;
  for (; end < text.length; ++end) {
    const c = text.charCodeAt(end);
    if (isSpace(c) || c === 0x2f || c === 0x3e || c === 0x3d || c === 0x22 || c === 0x27 ||
      c === 0x3c || c === 0x26) {
      break;
    }
  }
  return end;
}

function spaceEnd(text, at) {
  let end = at;
  while (end < text.length && isSpace(text.charCodeAt(end))) {
    ++end;
  }
  return end;
}

// Where the markup other than a start tag that begins with "<" at `at`
// ends (just past its ">"), or -1 when the text ends before it does.
// `final`: no more text comes.
function markupEnd(text, at, final) {
  const next = text.charAt(at + 1);
  const past = (terminator, from) => {
    const found = text.indexOf(terminator, from);
    return found < 0 ? -1 : found + terminator.length;
  };
  if (next === "!") {
    if (text.length - at < 9 && !final) {
      return -1;
    }
    if (text.startsWith("<!--", at)) {
      return past("-->", at + 4);
    }
    if (text.startsWith("<![CDATA[", at)) {
      return past("]]>", at + 9);
    }
    if (text.startsWith("<!DOCTYPE", at)) {
      return doctypeEnd(text, at + 9);
    }
    throw malformed();
  }
  if (next === "?") {
    return past("?>", at + 2);
  }
  if (next === "/") {
    return past(">", at + 2);
  }
  // A "<" at the piece's very end.
  if (next === "" && !final) {
    return -1;
  }
  throw malformed();
}

// The end of a document type declaration: its ">" outside quotes and its
// internal subset's brackets. What it declares is never read.
function doctypeEnd(text, from) {
  let quote = 0;
  let depth = 0;
  for (let each = from; each < text.length; ++each) {
    const c = text.charAt(each);
    if (quote !== 0) {
      quote = c === quote ? 0 : quote;
    } else if (c === '"' || c === "'") {
      quote = c;
    } else if (c === "[") {
      ++depth;
    } else if (c === "]") {
      --depth;
    } else if (c === ">" && depth <= 0) {
      return each + 1;
    }
  }
  return -1;
}

// A scanner that tells `handler` what it reads: open(element) and
// close(element) for each element, where element is {name: its local name,
// namespace, attributes: by their keys (see `expanded`)}, and text(text)
// for each run of text inside the root (a run may come in several
// pieces). Feed it with write(text) and finish with end(); either throws
// the "damaged" refusal at the first thing that is no well-formed XML.
export function xmlScanner(handler) {
  const open = [];
  const rootScope = Object.assign(Object.create(null), { "": "", xml: xmlNamespace });
  let rooted = false;
  let rest = "";
  // A markup longer than what is kept waits for as much text again before
  // it is looked for once more, so that a tag of megabytes costs its
  // length a few times, not once a piece.
  let waiting = [];
  let waited = 0;

  function text(run) {
    if (run === "") {
      return;
    }
    if (open.length === 0) {
      if (run.trim() !== "") {
        throw malformed(); // text outside the root
      }
      return;
    }
    handler.text(decoded(run));
  }

  function resolve(scope, qualified, attribute) {
    const colon = qualified.indexOf(":");
    if (colon < 0) {
      return { namespace: attribute ? "" : scope[""], name: qualified };
    }
    const namespace = scope[qualified.slice(0, colon)];
    if (namespace === undefined || colon === qualified.length - 1) {
      throw malformed();
    }
    return { namespace, name: qualified.slice(colon + 1) };
  }

  // Reads the start tag at `at`; returns where it ends, or -1 when the
  // text ends before it does.
  function startTag(source, at, final) {
    const length = source.length;
    let position = nameEnd(source, at + 1);
    if (position === at + 1) {
      return position < length || final ? fail() : -1;
    }
    const qualified = source.slice(at + 1, position);
    const raw = [];
    let declares = false;
    let selfClosing = false;
    for (;;) {
      const spaced = position;
      position = spaceEnd(source, position);
      if (position >= length) {
        return final ? fail() : -1;
      }
      const c = source.charCodeAt(position);
      if (c === 0x3e) {
        ++position;
        break;
      }
      if (c === 0x2f) {
        if (position + 1 >= length) {
          return final ? fail() : -1;
        }
        if (source.charCodeAt(position + 1) !== 0x3e) {
          return fail();
        }
        position += 2;
        selfClosing = true;
        break;
      }
      const keyEnd = nameEnd(source, position);
      if (position === spaced || keyEnd === position) {
        return fail(); // an attribute run into the name, or none
      }
      const key = source.slice(position, keyEnd);
      position = spaceEnd(source, keyEnd);
      if (position >= length) {
        return final ? fail() : -1;
      }
      if (source.charCodeAt(position) !== 0x3d) {
        return fail();
      }
      position = spaceEnd(source, position + 1);
      if (position >= length) {
        return final ? fail() : -1;
      }
      const quote = source.charAt(position);
      if (quote !== '"' && quote !== "'") {
        return fail();
      }
      const close = source.indexOf(quote, position + 1);
      if (close < 0) {
        return final ? fail() : -1;
      }
      const value = source.slice(position + 1, close);
      if (value.indexOf("<") >= 0) {
        return fail();
      }
      raw.push(key, /[\t\n\r&]/.test(value) ? decoded(value.replace(/[\t\n\r]/g, " ")) : value);
      declares = declares || key.startsWith("xmlns");
      position = close + 1;
    }
    if (rooted && open.length === 0) {
      throw malformed(); // a second root
    }
    const parent = open.length > 0 ? open[open.length - 1].scope : rootScope;
    let scope = parent;
    const attributes = Object.create(null); // no name of Object.prototype is taken for one
    for (let each = 0; each < raw.length; each += 2) {
      const key = raw[each];
      if (declares && (key === "xmlns" || key.startsWith("xmlns:"))) {
        if (scope === parent) {
          scope = Object.create(parent);
        }
        scope[key === "xmlns" ? "" : key.slice(6)] = raw[each + 1];
      }
    }
    for (let each = 0; each < raw.length; each += 2) {
      const key = raw[each];
      if (declares && (key === "xmlns" || key.startsWith("xmlns:"))) {
        continue;
      }
      let expandedKey = key;
      if (key.indexOf(":") >= 0) {
        const own = resolve(scope, key, true);
        expandedKey = expanded(own.namespace, own.name);
      }
      if (attributes[expandedKey] !== undefined) {
        throw malformed();
      }
      attributes[expandedKey] = raw[each + 1];
    }
    const resolved = resolve(scope, qualified, false);
    const element = { name: resolved.name, namespace: resolved.namespace, attributes, qualified,
      scope };
    rooted = true;
    open.push(element);
    handler.open(element);
    if (selfClosing) {
      open.pop();
      handler.close(element);
    }
    return position;
  }

  function endTag(source, at, end) {
    const close = nameEnd(source, at + 2);
    const element = open[open.length - 1];
    if (!element || source.slice(at + 2, close) !== element.qualified ||
      spaceEnd(source, close) !== end - 1) {
      throw malformed();
    }
    open.pop();
    handler.close(element);
  }

  // Reads what it can of `source`; returns what is left for the next piece.
  function scan(source, final) {
    let at = 0;
    for (;;) {
      const lt = source.indexOf("<", at);
      if (lt < 0) {
        // A reference cut by the piece's end waits for the rest of it.
        let safe = source.length;
        const amp = source.lastIndexOf("&");
        if (!final && amp >= at && source.indexOf(";", amp) < 0) {
          safe = amp;
        }
        text(source.slice(at, safe));
        return source.slice(safe);
      }
      text(source.slice(at, lt));
      const next = source.charAt(lt + 1);
      const end = next === "/" || next === "!" || next === "?" || next === ""
        ? markupEnd(source, lt, final) : startTag(source, lt, final);
      if (end < 0) {
        if (final) {
          throw malformed();
        }
        return source.slice(lt);
      }
      if (next === "/") {
        endTag(source, lt, end);
      } else if (next === "!" && source.startsWith("<![CDATA[", lt)) {
        if (open.length === 0) {
          throw malformed();
        }
        handler.text(source.slice(lt + 9, end - 3));
      }
      at = end;
    }
  }

  return {
    write(piece) {
      if (rest.length > 65536) {
        waiting.push(piece);
        waited += piece.length;
        if (waited < rest.length) {
          return;
        }
        piece = waiting.join("");
        waiting = [];
        waited = 0;
      }
      rest = scan(rest + piece, false);
    },
    end() {
      rest = scan(rest + waiting.join(""), true);
      waiting = [];
      if (!rooted || open.length > 0 || rest.length > 0) {
        throw malformed();
      }
    },
  };
}
